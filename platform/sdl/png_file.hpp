// PNG files read into and written from ARGB8888 surfaces of straight alpha, through libpng
// alone: on the desktop SDL_image would map the JPEG, TIFF and WebP decoders and theirs at
// start, and in the browser its decoder takes twice as long and its pixels need converting.
#pragma once
#include "platform/sdl/picture.hpp"

#include <string>

namespace fg {

// The picture in the file; null when it cannot be read, and then `error` says why.
SurfacePtr read_png(const std::string& path, std::string& error);
// False when the file cannot be written, and then `error` says why.
bool write_png(const SDL_Surface& argb8888, const std::string& path, std::string& error);

} // namespace fg
