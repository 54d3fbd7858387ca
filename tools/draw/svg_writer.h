// A laid-out chart as an SVG document: self-contained (its style inside, no
// outside fonts, images or scripts), every person's box a <rect> and every
// sector a <path> of class "person", every text a real <text> element that
// can be selected and searched, held to its measured width so that a viewer
// with other fonts still never draws it over a neighbour.
#pragma once

#include <string>

#include "draw/chart_layout.h"

namespace lin {

// The document, the same bytes for the same layout.
std::string chart_svg(const ChartLayout& layout);

// TEXT with every byte sequence that is not UTF-8, and every character XML
// does not allow, as U+FFFD, and &, <, > and " escaped.
std::string xml_text(std::string_view text);

}  // namespace lin
