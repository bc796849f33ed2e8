// A message broken into lines that fit a width, as a native alert shows it: at spaces where
// it can, inside a word (on whole characters) only when the word alone is too wide.
#pragma once
#include "platform/display/painter.hpp"

#include <string>
#include <vector>

namespace fg {

std::vector<std::string> wrap_lines(TextMeasure& measure, const std::string& text, const FontSpec& font, double width);

} // namespace fg
