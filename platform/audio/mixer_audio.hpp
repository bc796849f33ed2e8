// Audio on SDL_mixer. Sound lengths come from the files, so they are known with no device
// at all; when no device opens, nothing is heard.
#pragma once
#include "platform/audio/audio.hpp"
#include "platform/core/outward_log.hpp"

#include "platform/audio/mixer_library.hpp"
#include "platform/audio/stepped_decode.hpp"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fg {

class MixerAudio final : public Audio {
public:
    // `silent`: never open a real device (headless runs).
    MixerAudio(std::string resource_dir, OutwardLog& log, bool silent);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Opens the sound card, off the way to the first frame; sounds asked for before then
    // start now. Without a card the game stays silent. Headless runs never open one.
    void open_device();
    // The sound files come after the start (a browser fetches them after the first frame):
    // until they have arrived, a sound not there yet is skipped without a word and tried
    // again when next asked; its length is known all along.
    void expect_sounds_later() { m_sounds_coming = true; }
    void sounds_arrived() { m_sounds_coming = false; }
    // Decodes one sound the game has asked the length of (so will play) and not played yet,
    // so that its first play costs no decoding (a browser decodes on the frames' one thread);
    // false when nothing was done here: none to decode, the device closed, the files coming
    // or the stepped decoder working elsewhere.
    bool decode_ahead();
    // Sounds decoded ahead are decoded by `decoder` in short steps, one a call of
    // `decode_ahead`; a sound played before its decode is done is decoded whole at once.
    void decode_in_steps(SteppedDecoder decoder) { m_decoder = std::move(decoder); }
    int length_ms(const std::string& file) override;
    void play(const std::string& file, PlayMode mode, int cut_ms) override;
    void stop_all() override;
    bool audible() const { return m_audible; }

private:
    struct ChunkDeleter {
        decltype(&::Mix_FreeChunk) free;
        void operator()(Mix_Chunk* c) const { free(c); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    Mix_Chunk* chunk(const std::string& file);
    std::string path_of(const std::string& file) const;
    const std::string* next_to_decode() const;
    bool step_decoding();
    void keep_decoded(const std::string& file, SteppedDecode& decode);

    std::string m_resource_dir;
    OutwardLog& m_log;
    void start(const std::string& file, PlayMode mode, int cut_ms);

    bool m_silent;
    const MixerLibrary* m_mixer = nullptr; // loaded on the first opening
    bool m_tried = false;
    bool m_audible = false;
    bool m_sounds_coming = false;
    struct Pending {
        std::string file;
        PlayMode mode;
        int cut_ms;
    };
    std::vector<Pending> m_pending;
    std::map<std::string, int> m_lengths;
    std::map<std::string, ChunkPtr> m_chunks;
    SteppedDecoder m_decoder;
    MixFormat m_format; // the mixer's, once the device is open
    struct Decoding {
        std::string file;
        std::unique_ptr<SteppedDecode> decode;
    } m_decoding; // the sound `m_decoder` decodes now, if any
};

} // namespace fg
