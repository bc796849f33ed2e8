// Paints with an SDL renderer (the window's): pictures become textures once and are drawn
// by the graphics hardware under any transform. Textures not drawn lately go when there are
// many (texts and shapes come and go); the others stay uploaded.
#pragma once
#include "platform/sdl/picture_painter.hpp"

#include <unordered_map>

namespace fg {

class SdlPainter final : public PicturePainter {
public:
    SdlPainter(SDL_Renderer* renderer, ImageLibrary& images, FontLibrary& fonts)
        : PicturePainter(images, fonts), m_renderer(renderer)
    {
    }
    // A new frame: what the last one drew counts as drawn lately.
    void begin_frame() { ++m_frame; }

protected:
    void draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height, const Affine& m,
                      double alpha, Color tint) override;
    void fill(const SDL_FRect& box, Color color, double alpha) override;
    void clip_changed(const SDL_Rect* clip) override;
    // The picture's texture, made now if it has none yet.
    void prepare_picture(const Picture& picture, const SDL_Rect*, double, double, const Affine&) override
    {
        texture(picture);
    }

private:
    SDL_Texture* texture(const Picture& picture);

    void forget_unused();

    SDL_Renderer* m_renderer;
    struct Uploaded {
        TexturePtr texture;
        std::uint64_t frame; // the last drawn in
    };
    std::unordered_map<std::uint64_t, Uploaded> m_textures;
    std::uint64_t m_frame = 0;
};

} // namespace fg
