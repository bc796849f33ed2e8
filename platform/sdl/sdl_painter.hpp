// Paints with an SDL renderer (the window's): pictures become textures once and are drawn
// by the graphics hardware under any transform.
#pragma once
#include "platform/sdl/picture_painter.hpp"

#include <map>

namespace fg {

class SdlPainter final : public PicturePainter {
public:
    SdlPainter(SDL_Renderer* renderer, ImageLibrary& images, FontLibrary& fonts)
        : PicturePainter(images, fonts), m_renderer(renderer)
    {
    }

protected:
    void draw_picture(const Picture& picture, const SDL_Rect* source, double width, double height, const Affine& m,
                      double alpha, Color tint) override;
    void fill(const SDL_FRect& box, Color color, double alpha) override;
    void clip_changed(const SDL_Rect* clip) override;

private:
    SDL_Texture* texture(const Picture& picture);

    SDL_Renderer* m_renderer;
    std::map<std::uint64_t, TexturePtr> m_textures;
};

} // namespace fg
