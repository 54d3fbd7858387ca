// A laid-out chart drawn by cairo as a PNG image, its texts drawn from the
// glyphs they were measured with.
#pragma once

#include <string>

#include "draw/chart_layout.h"

namespace lin {

class TextShaper;

// The PNG at 144 dots an inch, or smaller where that would exceed 16,000
// dots a side or 24 million dots in all. Throws std::runtime_error when
// cairo fails.
std::string chart_png(const ChartLayout& layout, TextShaper& text);

}  // namespace lin
