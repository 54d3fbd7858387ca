// A person's box in the box charts: a rectangle of a fixed width with the
// name in bold, then birth and death with their places, and the identifier
// when asked, each line shrunk or cut to the box's width.
#pragma once

#include "draw/chart_layout.h"
#include "draw/chart_options.h"
#include "draw/family_tree.h"

namespace lin {

inline constexpr double kBoxWidth = 150;
inline constexpr double kNameSize = 9;
inline constexpr double kDetailSize = 7.5;
inline constexpr double kMinimumTextSize = 5;
inline constexpr double kBoxPadding = 4;

// The height of every box of a chart drawn with OPTIONS.
double person_box_height(const ChartOptions& options,
                         const FontMetrics& metrics);

// Adds BOX (its person, place and size set) and its lines of text to
// LAYOUT.
void add_person_box(ChartLayout& layout, TextMeasure& measure,
                    const FamilyTree& tree, const ChartOptions& options,
                    const ChartBox& box);

// The chart's heading at the top left of the page, from (MARGIN, MARGIN);
// returns the height it takes, the space after it included.
double add_heading(ChartLayout& layout, TextMeasure& measure,
                   const std::string& heading, double margin,
                   double max_width);

// The shade of a box or sector in generation GENERATION (0 the root) that
// lies on the father's side when PATERNAL.
Shade shade_for(const ChartOptions& options, int generation, bool paternal);

// Moves everything in LAYOUT by (DX, DY).
void shift_layout(ChartLayout& layout, double dx, double dy);

}  // namespace lin
