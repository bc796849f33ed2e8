// Pictures decoded when first drawn and shared: the variant for the content scale is chosen
// then; a missing picture becomes a visible placeholder, named once in the console log. A
// picture that no frame has drawn for a while (its scene gone, hidden, or out of the frame)
// is let go, and decoded again should it show once more; one never in the frame is never
// decoded.
#pragma once
#include "platform/core/outward_log.hpp"
#include "platform/sdl/picture.hpp"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace fg {

class ImageLibrary {
public:
    ImageLibrary(std::string resource_dir, double content_scale, OutwardLog& log);
    // Valid while frames keep drawing it, and for `unused_frames_kept` frames after the last.
    const Picture& get(const std::string& path);
    // A frame is drawn: pictures not drawn in the last `unused_frames_kept` frames go.
    void end_frame();
    std::size_t decoded() const { return m_pictures.size(); }
    // A minute in a window: long enough that a picture shown now and then while playing (the
    // reels' blur at each spin, 70 ms to decode) stays while the player plays.
    static constexpr std::uint64_t unused_frames_kept = 3600;
    void set_content_scale(double content_scale);
    // More picture files arrived (a browser fetches them): every picture is loaded again.
    void forget() { m_pictures.clear(); }
    // While `coming`, picture files are still on their way (a browser fetches them after
    // the first frame): a picture none of whose files is there yet draws as nothing and is
    // looked for again at its next drawing, rather than becoming the placeholder.
    void expect_later(bool coming) { m_coming = coming; }

private:
    struct Held {
        Picture picture;
        std::uint64_t drawn_in = 0; // the frame that last drew it
    };
    Picture load(const std::string& path);
    Picture placeholder();
    bool any_file(const std::string& path) const;

    std::string m_resource_dir;
    double m_content_scale;
    OutwardLog& m_log;
    std::unordered_map<std::string, Held> m_pictures;
    std::uint64_t m_frame = 0;
    bool m_coming = false;
    Picture m_not_yet;
};

} // namespace fg
