/*
 * Plays sounds through SDL_mixer and caches the decoded chunks by file name. A play is logged
 * first, then started if the device is open, or queued while open_device has not yet made its one
 * attempt. length_ms also fills the list from which decode_ahead picks its work, so asking for a
 * length marks a sound for early decoding. chunk and the methods that call it use m_mixer
 * unchecked, so they may run only while m_audible is true.
 */
#include "platform/audio/mixer_audio.hpp"

#include "platform/audio/sound_length.hpp"

#include <SDL.h>

#include <filesystem>

namespace fg {

const char* play_mode_name(PlayMode mode)
{
    switch (mode) {
    case PlayMode::loop:
        return "loop";
    case PlayMode::cut:
        return "cut";
    case PlayMode::once:
        break;
    }
    return "once";
}

namespace {

constexpr std::size_t pending_limit = 16; // sounds kept for the device's opening

// Several engines in one process (tests) share the one audio subsystem; SDL_mixer counts
// its openings, so each engine opens and closes once.
bool open_card(const MixerLibrary& mixer)
{
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    mixer.init(MIX_INIT_MP3);
    return mixer.open_audio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

} // namespace

MixerAudio::MixerAudio(std::string resource_dir, OutwardLog& log, bool silent)
    : m_resource_dir(std::move(resource_dir)), m_log(log), m_silent(silent)
{
}

MixerAudio::~MixerAudio()
{
    // The chunks go first, since freeing them calls into the mixer, which must still be open.
    m_chunks.clear();
    if (m_audible)
        m_mixer->close_audio();
}

void MixerAudio::open_device()
{
    if (m_silent || m_tried)
        return;
    // Set before the attempt and never reset, so a failed opening is final and play stops
    // queueing.
    m_tried = true;
    std::string missing;
    m_mixer = mixer_library(missing);
    if (!m_mixer) {
        m_log.console("audio: " + missing + ", sounds are silent");
        m_pending.clear();
        return;
    }
    m_audible = open_card(*m_mixer);
    if (!m_audible) {
        m_log.console("audio: no device, sounds are silent");
        m_pending.clear();
        return;
    }
    m_mixer->allocate_channels(32);
    // The card may give another format than the one asked for. Stepped decoding needs the real
    // one, because quick_load_raw takes samples without converting them.
    m_mixer->query_spec(&m_format.frequency, &m_format.format, &m_format.channels);
    const auto pending = std::move(m_pending);
    m_pending.clear();
    for (const Pending& p : pending)
        start(p.file, p.mode, p.cut_ms);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file)
{
    auto it = m_chunks.find(file);
    if (it != m_chunks.end())
        return it->second.get();
    // The final 1 makes the mixer close the file handle, also on failure.
    Mix_Chunk* loaded = m_mixer->load_wav_rw(SDL_RWFromFile(path_of(file).c_str(), "rb"), 1);
    if (!loaded && m_sounds_coming)
        return nullptr;
    if (!loaded)
        m_log.console("missing sound: " + file);
    // A failed load is stored as null too, so it is logged here once and not tried again.
    m_chunks.insert_or_assign(file, ChunkPtr(loaded, ChunkDeleter{m_mixer->free_chunk}));
    return loaded;
}

std::string MixerAudio::path_of(const std::string& file) const
{
    return (std::filesystem::path(m_resource_dir) / file).string();
}

// A length of 0 marks an unreadable file, and a null chunk counts as present, so neither is picked
// and the search comes to an end.
const std::string* MixerAudio::next_to_decode() const
{
    for (const auto& [file, ms] : m_lengths)
        if (ms > 0 && !m_chunks.count(file))
            return &file;
    return nullptr;
}

bool MixerAudio::decode_ahead()
{
    if (!m_audible || m_sounds_coming)
        return false;
    if (m_decoding.decode)
        return step_decoding();
    const std::string* file = next_to_decode();
    if (!file)
        return false;
    if (m_decoder)
        if (std::unique_ptr<SteppedDecode> decode = m_decoder(path_of(*file), m_format)) {
            m_decoding = {*file, std::move(decode)};
            return step_decoding();
        }
    // No stepped decoder, or it gave nothing for this file: decode it whole in this call.
    chunk(*file);
    return true;
}

bool MixerAudio::step_decoding()
{
    const SteppedDecode::Progress progress = m_decoding.decode->step();
    if (progress == SteppedDecode::Progress::waiting)
        return false;
    if (progress == SteppedDecode::Progress::stepped)
        return true;
    // Taken out of m_decoding first, so the slot is free for the next sound whatever the outcome.
    const Decoding finished = std::move(m_decoding);
    m_decoding = {};
    if (progress == SteppedDecode::Progress::done)
        keep_decoded(finished.file, *finished.decode);
    else if (!m_chunks.count(finished.file))
        chunk(finished.file); // the mixer's own decoding, which tells of a file it cannot read
    return true;
}

void MixerAudio::keep_decoded(const std::string& file, SteppedDecode& decode)
{
    std::size_t bytes = 0;
    // The samples are ours from here on: each path that does not give them to a chunk must free
    // them.
    Uint8* samples = decode.take(bytes);
    if (m_chunks.count(file)) { // played, so decoded whole, meanwhile
        SDL_free(samples);
        return;
    }
    Mix_Chunk* made = m_mixer->quick_load_raw(samples, static_cast<Uint32>(bytes));
    if (!made) {
        SDL_free(samples);
        chunk(file);
        return;
    }
    made->allocated = 1; // the samples go with the chunk when it is freed
    m_chunks.insert_or_assign(file, ChunkPtr(made, ChunkDeleter{m_mixer->free_chunk}));
}

int MixerAudio::length_ms(const std::string& file)
{
    auto it = m_lengths.find(file);
    if (it == m_lengths.end()) {
        const int ms = sound_length_ms((std::filesystem::path(m_resource_dir) / file).string());
        if (ms == 0)
            m_log.console("missing sound: " + file);
        // Stores 0 as well, so an unreadable file is opened and logged here only once.
        it = m_lengths.emplace(file, ms).first;
    }
    return it->second;
}

void MixerAudio::play(const std::string& file, PlayMode mode, int cut_ms)
{
    nlohmann::json fields = {{"file", file}, {"mode", play_mode_name(mode)}};
    if (mode == PlayMode::cut)
        fields["ms"] = cut_ms;
    m_log.record("sound", fields);
    if (m_audible)
        start(file, mode, cut_ms);
    else if (!m_silent && !m_tried && m_pending.size() < pending_limit)
        m_pending.push_back({file, mode, cut_ms});
}

void MixerAudio::start(const std::string& file, PlayMode mode, int cut_ms)
{
    Mix_Chunk* c = chunk(file);
    if (!c)
        return;
    // SDL_mixer repeats endlessly for -1 and plays once for 0. In the call below, the first -1
    // takes any free channel and the last sets no time limit.
    const int loops = mode == PlayMode::loop ? -1 : 0;
    m_mixer->play_channel_timed(-1, c, loops, mode == PlayMode::cut ? cut_ms : -1);
}

void MixerAudio::stop_all()
{
    // Queued sounds are dropped too; otherwise they would start when the device opens, after the
    // stop.
    m_pending.clear();
    if (m_audible)
        m_mixer->halt_channel(-1);
}

} // namespace fg
