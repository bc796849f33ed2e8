// Audio on SDL_mixer. When no device opens, the dummy driver decodes the sounds so their
// lengths are still known, and nothing is heard.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/core/outward_log.hpp"

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

namespace fg {

class MixerAudio final : public Audio {
public:
    // `silent`: never open a real device (headless runs).
    MixerAudio(std::string resource_dir, OutwardLog& log, bool silent);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int length_ms(const std::string& file) override;
    void play(const std::string& file, PlayMode mode, int cut_ms) override;
    void stop_all() override;
    bool audible() const { return m_audible; }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
    };
    Mix_Chunk* chunk(const std::string& file);

    std::string m_resource_dir;
    OutwardLog& m_log;
    bool m_open = false;
    bool m_audible = false;
    int m_frequency = 44100;
    int m_channels = 2;
    int m_bytes_per_sample = 2;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
};

} // namespace fg
