// Decoding that would otherwise fall into a busy frame, done in a frame that drew nothing:
// in a browser the game has one thread, and a sound or a picture decoded when it is first
// played or shown costs that frame tens of milliseconds (the first spin's sound and blurred
// reels).
#pragma once
#include <string>
#include <unordered_set>

namespace fg {

class Engine;

class DecodeAhead {
public:
    // Decodes one sound the game will play, or else one picture its scene holds hidden among
    // shown ones; false when nothing was left to decode.
    bool decode_one(Engine& engine);
    // The pictures were let go (more files arrived): those hidden are decoded again.
    void pictures_reloaded() { m_pictures.clear(); }

private:
    // Each picture is decoded ahead once: a picture that then waits long enough unshown is
    // let go as any other, and not decoded again until it shows.
    std::unordered_set<std::string> m_pictures;
};

} // namespace fg
