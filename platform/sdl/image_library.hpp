// Pictures decoded once and shared: the variant for the content scale is chosen when a
// picture is first needed; a missing picture becomes a visible placeholder, named once in
// the console log.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/sdl/picture.hpp"

#include <string>
#include <unordered_map>

namespace fg {

class ImageLibrary {
public:
    ImageLibrary(std::string resource_dir, double content_scale, OutwardLog& log);
    const Picture& get(const std::string& path);
    void set_content_scale(double content_scale);
    // More picture files arrived (a browser fetches them): every picture is loaded again.
    void forget() { m_pictures.clear(); }

private:
    Picture load(const std::string& path);
    Picture placeholder();

    std::string m_resource_dir;
    double m_content_scale;
    OutwardLog& m_log;
    std::unordered_map<std::string, Picture> m_pictures;
};

} // namespace fg
