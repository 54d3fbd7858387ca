// Trees of box rows drawn from the top down, as the descendants, hourglass
// and relationship charts draw them: each row a person's box with their
// partners' boxes beside it, the person between the first two partners and
// any further ones beyond, every partner joined to the person alone (by a
// short line across the gap beside them, or by one over the boxes between);
// the children of a couple hang from the middle of the couple's line, or
// from under a further partner's box, or from under a single parent's box,
// over a horizontal line that spans the children.
#pragma once

#include <vector>

#include "draw/chart_layout.h"
#include "draw/chart_options.h"
#include "draw/family_tree.h"

namespace lin {

struct BoxRow {
  std::vector<int> people;    // the row's person, then their partners in order
  std::vector<bool> dashed;   // by box: someone shown before
  std::vector<Shade> shades;  // by box
  int generation = 0;         // the row's depth from the top row
  std::vector<int> children;  // indexes of the rows below, left to right
  // For each child: the box (index into people) of the child's other
  // parent, 0 when the row's person is their only parent shown.
  std::vector<int> parent_box;
};

inline constexpr double kPartnerGap = 12;
inline constexpr double kRowGap = 44;

// Adds the boxes and lines of ROWS (row 0 the top one) to LAYOUT with the
// top row's top at TOP and the leftmost box at LEFT. Returns the centre of
// the top row's first box along x.
double add_box_rows(ChartLayout& layout, TextMeasure& measure,
                    const FamilyTree& tree, const ChartOptions& options,
                    const std::vector<BoxRow>& rows, double left, double top);

// The left edge, right edge and bottom of everything in LAYOUT's boxes and
// texts.
struct Extent {
  double left = 0, top = 0, right = 0, bottom = 0;
};
Extent layout_extent(const ChartLayout& layout);

}  // namespace lin
