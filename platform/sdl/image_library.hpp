// Pictures decoded once and shared: the variant for the content scale is chosen when a
// picture is first needed; a missing picture becomes a visible placeholder, named once in
// the console log.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/sdl/texture.hpp"

#include <string>
#include <unordered_map>

namespace fg {

class ImageLibrary {
public:
    ImageLibrary(SDL_Renderer* renderer, std::string resource_dir, double content_scale, OutwardLog& log);
    const TextureEntry& get(const std::string& path);
    void set_content_scale(double content_scale);

private:
    TextureEntry load(const std::string& path);
    TextureEntry placeholder();

    SDL_Renderer* m_renderer;
    std::string m_resource_dir;
    double m_content_scale;
    OutwardLog& m_log;
    std::unordered_map<std::string, TextureEntry> m_textures;
};

} // namespace fg
