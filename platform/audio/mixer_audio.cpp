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
    m_chunks.clear();
    if (m_audible)
        m_mixer->close_audio();
}

void MixerAudio::open_device()
{
    if (m_silent || m_tried)
        return;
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
    const std::string full = (std::filesystem::path(m_resource_dir) / file).string();
    Mix_Chunk* loaded = m_mixer->load_wav_rw(SDL_RWFromFile(full.c_str(), "rb"), 1);
    if (!loaded && m_sounds_coming)
        return nullptr;
    if (!loaded)
        m_log.console("missing sound: " + file);
    m_chunks.insert_or_assign(file, ChunkPtr(loaded, ChunkDeleter{m_mixer->free_chunk}));
    return loaded;
}

bool MixerAudio::decode_ahead()
{
    if (!m_audible || m_sounds_coming)
        return false;
    for (const auto& [file, ms] : m_lengths)
        if (ms > 0 && !m_chunks.count(file)) {
            chunk(file);
            return true;
        }
    return false;
}

int MixerAudio::length_ms(const std::string& file)
{
    auto it = m_lengths.find(file);
    if (it == m_lengths.end()) {
        const int ms = sound_length_ms((std::filesystem::path(m_resource_dir) / file).string());
        if (ms == 0)
            m_log.console("missing sound: " + file);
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
    const int loops = mode == PlayMode::loop ? -1 : 0;
    m_mixer->play_channel_timed(-1, c, loops, mode == PlayMode::cut ? cut_ms : -1);
}

void MixerAudio::stop_all()
{
    m_pending.clear();
    if (m_audible)
        m_mixer->halt_channel(-1);
}

} // namespace fg
