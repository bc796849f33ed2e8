#include "platform/audio/mixer_audio.hpp"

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

// Several engines in one process (tests) share the one audio subsystem; SDL_mixer counts
// its openings, so each engine opens and closes once.
bool open_device(const char* driver)
{
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (driver)
            SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
            return false;
    }
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

} // namespace

MixerAudio::MixerAudio(std::string resource_dir, OutwardLog& log, bool silent)
    : m_resource_dir(std::move(resource_dir)), m_log(log)
{
    Mix_Init(MIX_INIT_MP3);
    m_audible = !silent && open_device(nullptr);
    if (!m_audible && SDL_WasInit(SDL_INIT_AUDIO) && !silent)
        SDL_QuitSubSystem(SDL_INIT_AUDIO); // no real device: start again on the dummy driver
    m_open = m_audible || open_device("dummy");
    if (!m_open) {
        m_log.console("audio: no device, sounds are silent");
        return;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&m_frequency, &format, &m_channels);
    m_bytes_per_sample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(32);
}

MixerAudio::~MixerAudio()
{
    m_chunks.clear();
    if (m_open)
        Mix_CloseAudio();
}

Mix_Chunk* MixerAudio::chunk(const std::string& file)
{
    auto it = m_chunks.find(file);
    if (it != m_chunks.end())
        return it->second.get();
    Mix_Chunk* loaded = nullptr;
    const std::string full = (std::filesystem::path(m_resource_dir) / file).string();
    if (m_open)
        loaded = Mix_LoadWAV(full.c_str());
    if (!loaded && m_open)
        m_log.console("missing sound: " + file);
    m_chunks[file].reset(loaded);
    return loaded;
}

int MixerAudio::length_ms(const std::string& file)
{
    Mix_Chunk* c = chunk(file);
    if (!c)
        return 0;
    const double frames = double(c->alen) / (m_channels * m_bytes_per_sample);
    return static_cast<int>(frames * 1000.0 / m_frequency);
}

void MixerAudio::play(const std::string& file, PlayMode mode, int cut_ms)
{
    nlohmann::json fields = {{"file", file}, {"mode", play_mode_name(mode)}};
    if (mode == PlayMode::cut)
        fields["ms"] = cut_ms;
    m_log.record("sound", fields);
    Mix_Chunk* c = chunk(file);
    if (!c || !m_audible)
        return;
    const int loops = mode == PlayMode::loop ? -1 : 0;
    Mix_PlayChannelTimed(-1, c, loops, mode == PlayMode::cut ? cut_ms : -1);
}

void MixerAudio::stop_all()
{
    if (m_audible)
        Mix_HaltChannel(-1);
}

} // namespace fg
