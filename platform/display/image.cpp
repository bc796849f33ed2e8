/*
 * Each picture goes to the painter as a path, an optional source rectangle and a transform moved
 * to the corner of its box. A sheet is shared, constant data that maps frame numbers to
 * rectangles, looked up again at every draw. Animation therefore only has to change the frame
 * number, which Sprite::step does from the elapsed time.
 */
#include "platform/display/image.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace fg {

void Image::draw_self(Painter& painter, const Affine& world, double alpha)
{
    const Rect box = local_bounds();
    // The painter draws from (0, 0), so the transform is shifted to the anchored corner, -50 for a
    // width of 100 and anchor 0.5.
    painter.image(path, std::nullopt, box.width, box.height, world * Affine{1, 0, 0, 1, box.x, box.y}, alpha);
}

ImageSheet ImageSheet::load(const std::string& path, const std::string& table_file)
{
    ImageSheet sheet{path, {}, table_file};
    std::ifstream in(table_file);
    const auto table = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, a failed parse gives a value that is not an array, so an unreadable
    // file ends here too.
    if (!table.is_array() || table.empty() || table.size() > 10000)
        return sheet;
    std::vector<Rect> frames(table.size());
    for (const auto& row : table) {
        const auto number = row.is_object() ? row.value("frame", 0) : 0;
        const auto field = [&row](const char* key) {
            const auto it = row.find(key);
            return it != row.end() && it->is_number() ? std::optional<double>(it->get<double>()) : std::nullopt;
        };
        const auto x = field("x"), y = field("y"), w = field("width"), h = field("height");
        // Rows may come in any order, but a number must lie between 1 and the count of rows, as it
        // picks the slot to fill.
        if (number < 1 || number > static_cast<int>(frames.size()) || !x || !y || !w || !h)
            return sheet;
        frames[static_cast<std::size_t>(number - 1)] = {*x, *y, *w, *h};
    }
    // Handed over only once every row has passed, so one bad row leaves the sheet with no frames,
    // not half of them.
    sheet.frames = std::move(frames);
    return sheet;
}

ImageSheet ImageSheet::grid(const std::string& path, double frame_width, double frame_height, int count, int columns)
{
    ImageSheet sheet{path, {}, {}};
    for (int i = 0; i < count; ++i)
        sheet.frames.push_back({(i % columns) * frame_width, (i / columns) * frame_height, frame_width, frame_height});
    return sheet;
}

SheetImage::SheetImage(std::shared_ptr<const ImageSheet> s, int f, double width, double height)
    : sheet(std::move(s)), frame(f)
{
    set_size(width, height);
}

void SheetImage::draw_self(Painter& painter, const Affine& world, double alpha)
{
    const Rect box = local_bounds();
    const Affine placed = world * Affine{1, 0, 0, 1, box.x, box.y};
    if (const Rect* source = sheet->frame(frame))
        painter.image(sheet->path, *source, box.width, box.height, placed, alpha);
    else
        painter.image(sheet->table, std::nullopt, box.width, box.height, placed, alpha);
}

// The base is built before m_sequences, so the first frame is read before the move. at() throws
// when there is no sequence or the first one is empty.
Sprite::Sprite(std::shared_ptr<const ImageSheet> s, std::vector<Sequence> sequences, double width, double height)
    : SheetImage(std::move(s), sequences.at(0).frames.at(0), width, height), m_sequences(std::move(sequences))
{
}

void Sprite::set_sequence(const std::string& name)
{
    for (std::size_t i = 0; i < m_sequences.size(); ++i)
        if (m_sequences[i].name == name) {
            m_current = i;
            // Rewinds the time but leaves playing as it was: a sprite that stopped at the end of a
            // sequence needs play() again.
            m_elapsed = 0;
            frame = m_sequences[i].frames.at(0);
            return;
        }
    throw std::invalid_argument("unknown sprite sequence " + name);
}

void Sprite::step(double ms)
{
    if (!m_playing)
        return;
    const Sequence& sequence = m_sequences[m_current];
    m_elapsed += ms;
    // Taken from the total time, so a long step skips frames. With three frames of 100 ms, 450 ms
    // gives 4, which loops to index 1, or stays on index 2 and stops.
    auto index = static_cast<std::size_t>(m_elapsed / sequence.frame_ms);
    if (index >= sequence.frames.size()) {
        if (!sequence.loop) {
            index = sequence.frames.size() - 1;
            m_playing = false;
        } else {
            index %= sequence.frames.size();
        }
    }
    frame = sequence.frames[index];
}

} // namespace fg
