#include "platform/display/image.hpp"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace fg {

void Image::draw_self(Painter& painter, const Affine& world, double alpha)
{
    const Rect box = local_bounds();
    painter.image(path, std::nullopt, box.width, box.height, world * Affine{1, 0, 0, 1, box.x, box.y}, alpha);
}

ImageSheet ImageSheet::load(const std::string& path, const std::string& table_file)
{
    std::ifstream in(table_file);
    if (!in)
        throw std::runtime_error("cannot read image sheet table " + table_file);
    const auto table = nlohmann::json::parse(in);
    ImageSheet sheet{path, {}};
    sheet.frames.resize(table.size());
    for (const auto& row : table) {
        const int number = row.at("frame").get<int>();
        if (number < 1 || number > static_cast<int>(table.size()))
            throw std::runtime_error("bad frame number in " + table_file);
        sheet.frames[static_cast<std::size_t>(number - 1)] = {row.at("x").get<double>(), row.at("y").get<double>(),
                                                               row.at("width").get<double>(),
                                                               row.at("height").get<double>()};
    }
    return sheet;
}

ImageSheet ImageSheet::grid(const std::string& path, double frame_width, double frame_height, int count, int columns)
{
    ImageSheet sheet{path, {}};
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
    painter.image(sheet->path, sheet->frame(frame), box.width, box.height, world * Affine{1, 0, 0, 1, box.x, box.y},
                  alpha);
}

Sprite::Sprite(std::shared_ptr<const ImageSheet> s, std::vector<Sequence> sequences, double width, double height)
    : SheetImage(std::move(s), sequences.at(0).frames.at(0), width, height), m_sequences(std::move(sequences))
{
}

void Sprite::set_sequence(const std::string& name)
{
    for (std::size_t i = 0; i < m_sequences.size(); ++i)
        if (m_sequences[i].name == name) {
            m_current = i;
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
