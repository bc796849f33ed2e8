#include "platform/widgets/fonts_changed.hpp"

#include "platform/display/text.hpp"
#include "platform/widgets/text_field.hpp"

namespace fg {

void fonts_changed(DisplayObject& root)
{
    walk(root, [](DisplayObject& object) {
        if (auto* text = dynamic_cast<Text*>(&object))
            text->remeasure();
    });
    // A field's text is shrunk or scrolled by its width, which the new fonts changed.
    walk(root, [](DisplayObject& object) {
        if (auto* field = dynamic_cast<TextField*>(&object))
            field->place_text();
    });
}

} // namespace fg
