#include "platform/web/decode_ahead.hpp"

#include "platform/display/image.hpp"
#include "platform/engine.hpp"

#include <algorithm>

namespace fg {

namespace {

const std::string* picture_of(const DisplayObject& node)
{
    if (const auto* image = dynamic_cast<const Image*>(&node))
        return &image->path;
    if (const auto* sheet = dynamic_cast<const SheetImage*>(&node))
        return &sheet->sheet->path;
    return nullptr;
}

// The first node of the shown part of the tree under `node` that is hidden itself (the
// reels' blur between spins) and shows a picture not in `done`. A hidden group (a
// celebration not begun) is left alone: it may never show, and its pictures would hold
// their memory meanwhile.
const DisplayObject* hidden_picture(const DisplayObject& node, const std::unordered_set<std::string>& done)
{
    if (!node.visible || node.alpha <= 0) {
        const std::string* path = picture_of(node);
        return path && !done.count(*path) ? &node : nullptr;
    }
    if (const auto* group = dynamic_cast<const Group*>(&node))
        for (const auto& child : group->children())
            if (const DisplayObject* hidden = hidden_picture(*child, done))
                return hidden;
    return nullptr;
}

// The drawings `node` would make where it stands, of each cell of its sheet in turn (a
// sheet's frames may show a cell more than once).
std::vector<DecodeAhead::Drawing> drawings_of(const DisplayObject& node)
{
    const Rect box = node.local_bounds();
    const Affine placed = node.world_transform() * Affine{1, 0, 0, 1, box.x, box.y};
    if (const auto* image = dynamic_cast<const Image*>(&node))
        return {{image->path, std::nullopt, box.width, box.height, placed}};
    std::vector<DecodeAhead::Drawing> cells;
    const ImageSheet& sheet = *dynamic_cast<const SheetImage&>(node).sheet;
    for (const Rect& cell : sheet.frames) {
        const auto same = [&cell](const DecodeAhead::Drawing& d) {
            return d.source->x == cell.x && d.source->y == cell.y && d.source->width == cell.width &&
                   d.source->height == cell.height;
        };
        if (std::none_of(cells.begin(), cells.end(), same))
            cells.push_back({sheet.path, cell, box.width, box.height, placed});
    }
    return cells;
}

} // namespace

bool DecodeAhead::decode_one(Engine& engine)
{
    if (engine.mixer().decode_ahead())
        return true;
    if (!m_unready.empty()) {
        const Drawing& d = m_unready.back();
        engine.screen().prepare_image(d.path, d.source, d.width, d.height, d.world);
        m_unready.pop_back();
        return true;
    }
    const DisplayObject* hidden = hidden_picture(engine.stage().root(), m_pictures);
    if (!hidden)
        return false;
    const std::string& path = *picture_of(*hidden);
    m_pictures.insert(path);
    engine.screen().images().get(path);
    m_unready = drawings_of(*hidden);
    return true;
}

} // namespace fg
