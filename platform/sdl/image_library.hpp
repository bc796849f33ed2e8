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
    // While `coming`, picture files are still on their way (a browser fetches them after
    // the first frame): a picture none of whose files is there yet draws as nothing and is
    // looked for again at its next drawing, rather than becoming the placeholder.
    void expect_later(bool coming) { m_coming = coming; }

private:
    Picture load(const std::string& path);
    Picture placeholder();
    bool any_file(const std::string& path) const;

    std::string m_resource_dir;
    double m_content_scale;
    OutwardLog& m_log;
    std::unordered_map<std::string, Picture> m_pictures;
    bool m_coming = false;
    Picture m_not_yet;
};

} // namespace fg
