// Test support for the drawn charts: a text measure with a fixed rule,
// invented families of every awkward shape, and the geometric checks that
// no two boxes, sectors or texts of a chart overlap and that every text
// stays inside its person's box or sector.
#pragma once

#include <string>
#include <vector>

#include "draw/chart_layout.h"
#include "draw/family_tree.h"
#include "draw/text_measure.h"

namespace lin {

// Every character 0.6 em wide (0.65 in bold), whatever it is.
class FixedMeasure : public TextMeasure {
 public:
  double width_at_one_point(std::string_view text, FontFace face) override;
  FontMetrics metrics() override { return {}; }
};

// Builds families by hand: add people, then couples and their children.
struct FamilyBuilder {
  FamilyTree tree;
  int person(const std::string& given, const std::string& surname,
             Sex sex = Sex::unknown, const std::string& born = "",
             const std::string& died = "");
  // A family of A and B (kNobody for a single parent) with CHILDREN.
  int family(int a, int b, const std::vector<int>& children);
};

// A full ancestor tree: person 0 has every ancestor for GENERATIONS
// generations (person n's parents are 2n + 1 and 2n + 2).
FamilyTree full_ancestry(int people);
// A descendant tree of exactly PEOPLE descendants of person 0, every one
// with a partner from outside, between one and five children a couple, some
// with a second partner; about 20 % of the people are partners.
FamilyTree generated_descendants(int descendants);
// Cousins who married (their grandparents twice in their child's pedigree),
// a man married three times with children by each, a single mother and a
// father alone, over four generations.
FamilyTree awkward_family();

// What is wrong with LAYOUT's geometry, one line each: boxes, sectors or
// texts that overlap, texts outside the box or sector of their person, or
// anything outside the page. Empty when all is well. TOLERANCE allows for
// the rounding of a written file.
std::vector<std::string> geometry_faults(const ChartLayout& layout,
                                         double tolerance = 1e-6);

// The boxes and texts of an SVG written by chart_svg, read back from the
// file's own attributes (rect, and text with its rotation), for the same
// checks on what was written.
ChartLayout layout_from_svg(const std::string& svg);

}  // namespace lin
