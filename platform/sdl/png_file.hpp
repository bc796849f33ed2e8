// PNG files read into and written from ARGB8888 surfaces of straight alpha. On the desktop
// through libpng alone (SDL_image would map the JPEG, TIFF and WebP decoders and theirs at
// start); the browser keeps SDL_image, which its build links in.
#pragma once
#include "platform/sdl/picture.hpp"

#include <string>

namespace fg {

// The picture in the file; null when it cannot be read, and then `error` says why.
SurfacePtr read_png(const std::string& path, std::string& error);
// False when the file cannot be written, and then `error` says why.
bool write_png(const SDL_Surface& argb8888, const std::string& path, std::string& error);

} // namespace fg
