/*
 * Finds a picture's file by content scale, decodes it and keeps the result under its path. A
 * lookup that hits stamps the entry with the current frame; one that misses tries the variant
 * files in order and ends at a checkerboard. Ending a frame advances the count those stamps are
 * measured against and erases old entries. References handed out point into the map, so they
 * survive later insertions but not the erasing of their entry or a clear.
 */
#include "platform/sdl/image_library.hpp"

#include "platform/display/content_area.hpp"

#include "platform/sdl/png_file.hpp"

#include <filesystem>

namespace fg {

namespace {

// The variant files to try, best first: the chosen suffix, then every lower one, then the base.
std::vector<std::pair<std::string, double>> candidates(const std::string& path, double content_scale)
{
    const auto dot = path.rfind('.');
    const std::string stem = path.substr(0, dot), ext = dot == std::string::npos ? "" : path.substr(dot);
    static const std::pair<const char*, double> variants[] = {{"@3x", 3}, {"@2x", 2}, {"@1x", 1}};
    const std::string chosen = variant_suffix(content_scale);
    std::vector<std::pair<std::string, double>> list;
    bool reached = chosen.empty();
    for (const auto& [suffix, scale] : variants) {
        if (suffix == chosen)
            reached = true;
        if (reached && !chosen.empty())
            list.emplace_back(stem + suffix + ext, scale);
    }
    list.emplace_back(path, 1);
    return list;
}

} // namespace

ImageLibrary::ImageLibrary(std::string resource_dir, double content_scale, OutwardLog& log)
    : m_resource_dir(std::move(resource_dir)), m_content_scale(content_scale), m_log(log),
      m_not_yet(make_surface(1, 1), 0)
{
}

void ImageLibrary::set_content_scale(double content_scale)
{
    // Suffixes are compared rather than scales: while the same files would be chosen, the decoded
    // pictures stay valid.
    if (variant_suffix(content_scale) != variant_suffix(m_content_scale))
        m_pictures.clear();
    m_content_scale = content_scale;
}

const Picture& ImageLibrary::get(const std::string& path)
{
    auto it = m_pictures.find(path);
    if (it == m_pictures.end()) {
        // Returned without being stored, so the next call looks at the disk again.
        if (m_coming && !any_file(path))
            return m_not_yet;
        // A placeholder is stored too, which keeps a missing picture from being searched for and
        // logged at every drawing.
        it = m_pictures.emplace(path, Held{load(path)}).first;
    }
    it->second.drawn_in = m_frame;
    return it->second.picture;
}

void ImageLibrary::end_frame()
{
    ++m_frame;
    if (m_frame <= unused_frames_kept)
        return;
    // A picture last drawn in frame 10 goes when the count reaches 3611.
    std::erase_if(m_pictures, [this](const auto& entry) { return entry.second.drawn_in + unused_frames_kept < m_frame; });
}

bool ImageLibrary::any_file(const std::string& path) const
{
    for (const auto& candidate : candidates(path, m_content_scale))
        if (std::filesystem::is_regular_file(std::filesystem::path(m_resource_dir) / candidate.first))
            return true;
    return false;
}

Picture ImageLibrary::load(const std::string& path)
{
    std::string unreadable; // why a file that is there could not be read
    for (const auto& [file, scale] : candidates(path, m_content_scale)) {
        const std::string full = (std::filesystem::path(m_resource_dir) / file).string();
        if (!std::filesystem::is_regular_file(full))
            continue;
        // The frame's own format, so that blits need no conversion.
        SurfacePtr surface = read_png(full, unreadable);
        // An unreadable variant does not end the search; the next lower one is tried.
        if (surface)
            return Picture(std::move(surface), scale);
    }
    m_log.console("missing picture: " + path + (unreadable.empty() ? "" : " (" + unreadable + ")"));
    return placeholder();
}

Picture ImageLibrary::placeholder()
{
    // A magenta and black checkerboard: impossible to mistake for art.
    constexpr int size = 16;
    SurfacePtr surface = make_surface(size, size);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            pixels[y * (surface->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? 0xFFFF00FFu : 0xFF000000u;
    return Picture(std::move(surface), 0);
}

} // namespace fg
