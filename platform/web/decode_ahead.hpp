// Decoding that would otherwise fall into a busy frame, done in a frame that drew nothing:
// in a browser the game has one thread, and a sound or a picture decoded when it is first
// played or shown costs that frame tens of milliseconds (the first spin's sound and blurred
// reels). So does a picture's first drawing (its texture's upload; in memory, finding its
// clear tiles and resampling each cell of a sheet): a picture decoded ahead is readied for
// it in the next such frames, one drawing a frame.
#pragma once
#include "platform/display/geometry.hpp"

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace fg {

class Engine;

class DecodeAhead {
public:
    // Decodes one sound the game will play, or else readies one drawing of the picture
    // decoded ahead last (one cell of a sheet), or else decodes one picture its scene holds
    // hidden among shown ones; false when nothing was left to do.
    bool decode_one(Engine& engine);
    // An image drawn as Painter::image takes it.
    struct Drawing {
        std::string path;
        std::optional<Rect> source;
        double width, height;
        Affine world;
    };
    // The pictures were let go (more files arrived): those hidden are decoded again.
    void pictures_reloaded()
    {
        m_pictures.clear();
        m_unready.clear();
    }

private:
    // Each picture is decoded ahead once: a picture that then waits long enough unshown is
    // let go as any other, and not decoded again until it shows.
    std::unordered_set<std::string> m_pictures;
    std::vector<Drawing> m_unready; // of the picture decoded ahead last, not yet readied
};

} // namespace fg
