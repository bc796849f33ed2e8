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

// Decodes the first picture of the tree under `node` that is hidden and not decoded yet.
// Those decoded already count as drawn, so that they stay while their scene holds them.
bool decode_hidden(const DisplayObject& node, bool hidden, ImageLibrary& images)
{
    hidden = hidden || !node.visible || node.alpha <= 0;
    if (const std::string* path = hidden ? picture_of(node) : nullptr) {
        const std::size_t before = images.decoded();
        images.get(*path);
        if (images.decoded() > before)
            return true;
    }
    if (const auto* group = dynamic_cast<const Group*>(&node))
        for (const auto& child : group->children())
            if (decode_hidden(*child, hidden, images))
                return true;
    return false;
}

} // namespace

bool decode_one_ahead(Engine& engine)
{
    return engine.mixer().decode_ahead() || decode_hidden(engine.stage().root(), false, engine.screen().images());
}

} // namespace fg
