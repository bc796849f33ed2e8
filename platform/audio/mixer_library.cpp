/*
 * Gives its callers one table of SDL_mixer functions, either linked in (Emscripten) or looked up
 * in the shared library. Each platform branch supplies its own load, and mixer_library runs it
 * once and keeps the outcome. Callers get a whole table or none: one missing function rejects the
 * library.
 */
#include "platform/audio/mixer_library.hpp"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

#include <optional>

namespace fg {

namespace {

struct Loaded {
    std::optional<MixerLibrary> library;
    std::string error;
};

#ifdef __EMSCRIPTEN__
Loaded load()
{
    return {MixerLibrary{Mix_Init, Mix_OpenAudio, Mix_CloseAudio, Mix_AllocateChannels, Mix_QuerySpec, Mix_LoadWAV_RW,
                         Mix_QuickLoad_RAW, Mix_FreeChunk, Mix_PlayChannelTimed, Mix_HaltChannel},
            {}};
}
#else
constexpr const char* library_file = "libSDL2_mixer-2.0.so.0";

// Keeps the first failure only, so the message names the first function found missing, while later
// look-ups still run.
template <typename Function>
void find(void* handle, const char* name, Function& function, std::string& error)
{
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function && error.empty())
        error = std::string("the sound library ") + library_file + " lacks " + name;
}

Loaded load()
{
    // RTLD_NOW resolves the library's symbols here, so an unresolved function fails the load
    // instead of a later call.
    void* handle = dlopen(library_file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        return {std::nullopt, std::string("the sound library ") + library_file + " cannot be loaded (" +
                                  (why ? why : "no reason given") + "); install libsdl2-mixer-2.0-0"};
    }
    MixerLibrary m{};
    std::string error;
    find(handle, "Mix_Init", m.init, error);
    find(handle, "Mix_OpenAudio", m.open_audio, error);
    find(handle, "Mix_CloseAudio", m.close_audio, error);
    find(handle, "Mix_AllocateChannels", m.allocate_channels, error);
    find(handle, "Mix_QuerySpec", m.query_spec, error);
    find(handle, "Mix_LoadWAV_RW", m.load_wav_rw, error);
    find(handle, "Mix_QuickLoad_RAW", m.quick_load_raw, error);
    find(handle, "Mix_FreeChunk", m.free_chunk, error);
    find(handle, "Mix_PlayChannelTimed", m.play_channel_timed, error);
    find(handle, "Mix_HaltChannel", m.halt_channel, error);
    if (!error.empty()) {
        dlclose(handle);
        return {std::nullopt, error};
    }
    // The handle must stay open, as the table's pointers lead into the library.
    return {m, {}};
}
#endif

} // namespace

const MixerLibrary* mixer_library(std::string& error)
{
    // A failure is kept as well: later calls get the same error without trying again.
    static const Loaded loaded = load();
    error = loaded.error;
    return loaded.library ? &*loaded.library : nullptr;
}

} // namespace fg
