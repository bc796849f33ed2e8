#include "platform/web/decode_ahead.hpp"

#include "platform/display/image.hpp"
#include "platform/engine.hpp"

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

// The first picture of the shown part of the tree under `node` that is hidden itself (the
// reels' blur between spins) and not in `done`. A hidden group (a celebration not begun)
// is left alone: it may never show, and its pictures would hold their memory meanwhile.
const std::string* hidden_picture(const DisplayObject& node, const std::unordered_set<std::string>& done)
{
    if (!node.visible || node.alpha <= 0) {
        const std::string* path = picture_of(node);
        return path && !done.count(*path) ? path : nullptr;
    }
    if (const auto* group = dynamic_cast<const Group*>(&node))
        for (const auto& child : group->children())
            if (const std::string* path = hidden_picture(*child, done))
                return path;
    return nullptr;
}

} // namespace

bool DecodeAhead::decode_one(Engine& engine)
{
    if (engine.mixer().decode_ahead())
        return true;
    const std::string* path = hidden_picture(engine.stage().root(), m_pictures);
    if (!path)
        return false;
    m_pictures.insert(*path);
    engine.screen().images().get(*path);
    return true;
}

} // namespace fg
