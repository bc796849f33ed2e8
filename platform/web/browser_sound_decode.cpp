#include "platform/web/browser_sound_decode.hpp"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

// Starts the browser decoding the file at `path` of the page's file system, with the
// sound device's audio context; 0 when there is no context yet or no such file.
EM_JS(int, fg_begin_sound_decode, (const char* path), {
    const audio = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!audio)
        return 0;
    let bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
        return 0;
    }
    const decodes = Module.soundDecodes || (Module.soundDecodes = {next : 1, jobs : {}});
    const id = decodes.next++;
    const job = decodes.jobs[id] = {buffer : null, failed : false};
    audio.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
        .then((buffer) => { job.buffer = buffer; }, () => { job.failed = true; });
    return id;
});

// The frames decoded: -1 while the browser decodes, -2 when it could not or its rate is
// not `rate`.
EM_JS(int, fg_decoded_sound_frames, (int id, int rate), {
    const job = Module.soundDecodes.jobs[id];
    if (job.failed)
        return -2;
    if (!job.buffer)
        return -1;
    return job.buffer.sampleRate == rate ? job.buffer.length : -2;
});

// Frames [from, from + count) into `out`, interleaved in `channels` channels (a mono sound
// in each of them) of 32-bit floats or 16-bit integers.
EM_JS(void, fg_copy_decoded_sound, (int id, int from, int count, int channels, int floats, void* out), {
    const buffer = Module.soundDecodes.jobs[id].buffer;
    const sources = [];
    for (let c = 0; c < channels; c++)
        sources.push(buffer.getChannelData(Math.min(c, buffer.numberOfChannels - 1)));
    const end = from + count;
    if (floats) {
        let o = out >> 2;
        for (let i = from; i < end; i++)
            for (let c = 0; c < channels; c++)
                HEAPF32[o++] = sources[c][i];
        return;
    }
    let o = out >> 1;
    for (let i = from; i < end; i++)
        for (let c = 0; c < channels; c++) {
            const v = sources[c][i];
            HEAP16[o++] = v >= 1 ? 32767 : v <= -1 ? -32768 : Math.round(v * 32767);
        }
});

EM_JS(void, fg_end_sound_decode, (int id), { delete Module.soundDecodes.jobs[id]; });

} // namespace

namespace fg {

namespace {

constexpr int frames_per_step = 1 << 15; // about 0.7 s of sound, well under a millisecond

class BrowserSoundDecode final : public SteppedDecode {
public:
    BrowserSoundDecode(int id, const MixFormat& format) : m_id(id), m_format(format) {}
    ~BrowserSoundDecode() override
    {
        fg_end_sound_decode(m_id);
        SDL_free(m_samples);
    }
    BrowserSoundDecode(const BrowserSoundDecode&) = delete;
    BrowserSoundDecode& operator=(const BrowserSoundDecode&) = delete;

    Progress step() override
    {
        if (!m_samples) {
            m_frames = fg_decoded_sound_frames(m_id, m_format.frequency);
            if (m_frames == -1)
                return Progress::waiting;
            if (m_frames < 0)
                return Progress::failed;
            m_samples = static_cast<Uint8*>(SDL_malloc(std::max<std::size_t>(bytes(), 1)));
            if (!m_samples)
                return Progress::failed;
        }
        const int count = std::min(frames_per_step, m_frames - m_copied);
        fg_copy_decoded_sound(m_id, m_copied, count, m_format.channels, m_format.format == AUDIO_F32SYS,
                              m_samples + std::size_t(m_copied) * frame_bytes());
        m_copied += count;
        return m_copied == m_frames ? Progress::done : Progress::stepped;
    }

    Uint8* take(std::size_t& taken) override
    {
        taken = bytes();
        return std::exchange(m_samples, nullptr);
    }

private:
    std::size_t frame_bytes() const { return std::size_t(m_format.channels) * SDL_AUDIO_BITSIZE(m_format.format) / 8; }
    std::size_t bytes() const { return std::size_t(m_frames) * frame_bytes(); }

    int m_id;
    MixFormat m_format;
    int m_frames = 0;
    int m_copied = 0;
    Uint8* m_samples = nullptr;
};

} // namespace

std::unique_ptr<SteppedDecode> browser_sound_decode(const std::string& path, const MixFormat& format)
{
    if (format.format != AUDIO_S16SYS && format.format != AUDIO_F32SYS)
        return nullptr;
    const int id = fg_begin_sound_decode(path.c_str());
    if (!id)
        return nullptr;
    return std::make_unique<BrowserSoundDecode>(id, format);
}

} // namespace fg
