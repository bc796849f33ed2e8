/*
 * Reads and writes PNG files through libpng's simplified API, as 32-bit pixels of straight alpha;
 * a failure returns null or false with the reason in `error`.
 */
#include "platform/sdl/png_file.hpp"

#include <png.h>

namespace fg {

namespace {

// ARGB8888 is a 32-bit word; in memory its bytes run B, G, R, A on a little-endian machine.
constexpr png_uint_32 argb8888_bytes = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

// Frees only what libpng allocated behind the image; the png_image itself stands on the stack and
// must not be deleted.
struct ImageCloser {
    void operator()(png_image* image) const { png_image_free(image); }
};

} // namespace

SurfacePtr read_png(const std::string& path, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::unique_ptr<png_image, ImageCloser> closer(&image);
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return nullptr;
    }
    // Beginning the read set this to the file's own format; replacing it before the finish makes
    // libpng convert grey or palette files too.
    image.format = argb8888_bytes;
    // Every pixel is written by the decoder.
    SurfacePtr surface = make_unfilled_surface(int(image.width), int(image.height));
    if (!surface) {
        error = SDL_GetError();
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) {
        error = image.message;
        return nullptr;
    }
    return surface;
}

bool write_png(const SDL_Surface& argb8888, const std::string& path, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(argb8888.w);
    image.height = png_uint_32(argb8888.h);
    image.format = argb8888_bytes;
    // libpng's stride counts channels, here one byte each, so the pitch in bytes fits undivided.
    if (png_image_write_to_file(&image, path.c_str(), 0, argb8888.pixels, argb8888.pitch, nullptr))
        return true;
    error = image.message;
    png_image_free(&image);
    return false;
}

} // namespace fg
