// SDL_mixer, loaded when the game first opens the sound card rather than when it starts: a
// headless run or a game without a card never maps the mixer and the many decoders (MIDI,
// modules, FLAC, Opus, Vorbis) it pulls in. The browser links its mixer into the game.
#pragma once
#include <SDL_mixer.h>

#include <string>

namespace fg {

struct MixerLibrary {
    decltype(&::Mix_Init) init;
    decltype(&::Mix_OpenAudio) open_audio;
    decltype(&::Mix_CloseAudio) close_audio;
    decltype(&::Mix_AllocateChannels) allocate_channels;
    decltype(&::Mix_QuerySpec) query_spec;
    decltype(&::Mix_LoadWAV_RW) load_wav_rw;
    decltype(&::Mix_QuickLoad_RAW) quick_load_raw;
    decltype(&::Mix_FreeChunk) free_chunk;
    decltype(&::Mix_PlayChannelTimed) play_channel_timed;
    decltype(&::Mix_HaltChannel) halt_channel;
};

// The mixer, loaded once per process; null when it cannot be loaded, and then `error` says why.
const MixerLibrary* mixer_library(std::string& error);

} // namespace fg
