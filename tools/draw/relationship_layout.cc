#include "draw/relationship_layout.h"

#include <algorithm>
#include <optional>

#include "draw/box_rows.h"
#include "draw/person_box.h"

namespace lin {

namespace {

constexpr double kMargin = 24;
constexpr double kWordsSize = 11;

std::vector<int> spouses_of(const FamilyTree& tree, int person) {
  std::vector<int> spouses;
  for (int f : tree.people[person].families) {
    const int partner = partner_in(tree.families[f], person);
    if (partner != kNobody &&
        std::find(spouses.begin(), spouses.end(), partner) == spouses.end()) {
      spouses.push_back(partner);
    }
  }
  return spouses;
}

// Every ancestor of FROM (FROM itself at 0) with the fewest generations up
// to them and the child through which the nearest way comes down.
struct Ancestry {
  std::vector<int> depth;  // -1: no ancestor
  std::vector<int> down;   // the next person on the way back to FROM
  std::vector<int> order;  // nearest first
};

Ancestry ancestry_of(const FamilyTree& tree, int from) {
  Ancestry a;
  a.depth.assign(tree.people.size(), -1);
  a.down.assign(tree.people.size(), kNobody);
  a.depth[from] = 0;
  a.order.push_back(from);
  for (std::size_t k = 0; k < a.order.size(); ++k) {
    const int p = a.order[k];
    for (int parent : {tree.people[p].father, tree.people[p].mother}) {
      if (parent == kNobody || a.depth[parent] >= 0) continue;
      a.depth[parent] = a.depth[p] + 1;
      a.down[parent] = p;
      a.order.push_back(parent);
    }
  }
  return a;
}

struct Found {
  int ancestor;
  int partner;  // the ancestor's partner when also a common ancestor
  std::vector<int> line1, line2;  // from under the ancestor down to each side
};

std::vector<int> line_down(const Ancestry& a, int ancestor) {
  std::vector<int> line;
  for (int p = a.down[ancestor]; p != kNobody; p = a.down[p]) line.push_back(p);
  return line;
}

std::optional<Found> common_ancestor(const FamilyTree& tree, int a1, int a2,
                                     int g1, int g2) {
  const Ancestry x = ancestry_of(tree, a1);
  const Ancestry y = ancestry_of(tree, a2);
  for (int c : x.order) {
    if (x.depth[c] != g1 || y.depth[c] != g2) continue;
    Found found{c, kNobody, line_down(x, c), line_down(y, c)};
    if (g1 > 0 && g2 > 0 && found.line1.front() == found.line2.front()) {
      continue;
    }
    for (int partner : spouses_of(tree, c)) {
      if (x.depth[partner] == g1 && y.depth[partner] == g2) {
        found.partner = partner;
        break;
      }
    }
    return found;
  }
  return std::nullopt;
}

// The blood link's common ancestor and its two ends: the two, or the
// spouses standing for them.
struct BloodLink {
  std::optional<Found> found;
  int end1, end2;
};

BloodLink blood_link(const FamilyTree& tree, int first, int second,
                     const RelationshipLink& link) {
  BloodLink blood{std::nullopt, first, second};
  if (link.kind == LinkKind::none || link.kind == LinkKind::spouse) {
    return blood;
  }
  std::vector<int> ends1 = {first}, ends2 = {second};
  if (link.kind == LinkKind::through_first_spouse ||
      link.kind == LinkKind::through_both_spouses) {
    ends1 = spouses_of(tree, first);
  }
  if (link.kind == LinkKind::through_second_spouse ||
      link.kind == LinkKind::through_both_spouses) {
    ends2 = spouses_of(tree, second);
  }
  for (int a : ends1) {
    for (int b : ends2) {
      if (blood.found || a == b) continue;
      blood.found = common_ancestor(tree, a, b, link.g1, link.g2);
      if (blood.found) {
        blood.end1 = a;
        blood.end2 = b;
      }
    }
  }
  return blood;
}

// The rows of boxes of a relationship, the two it is between shaded.
struct LinkRows {
  int first, second;
  std::vector<BoxRow> rows;
};

int add_row(LinkRows& r, const std::vector<int>& people, int generation) {
  BoxRow row;
  row.generation = generation;
  for (int p : people) {
    row.people.push_back(p);
    row.dashed.push_back(false);
    row.shades.push_back(p == r.first || p == r.second ? Shade::root
                                                       : Shade::none);
  }
  r.rows.push_back(std::move(row));
  return static_cast<int>(r.rows.size()) - 1;
}

// LINE's rows under row TOP, from its box BOX down. The end of a line is
// drawn with the person it stands for beside it.
void add_line(LinkRows& r, int top, int box, const std::vector<int>& line,
              int end, int person) {
  int parent = top;
  for (std::size_t k = 0; k < line.size(); ++k) {
    std::vector<int> people = {line[k]};
    if (line[k] == end && end != person) people.push_back(person);
    const int row = add_row(r, people, static_cast<int>(k) + 1);
    r.rows[parent].children.push_back(row);
    r.rows[parent].parent_box.push_back(box);
    parent = row;
    box = 0;
  }
}

// The common ancestor (with a partner who is one too) at the top, and the
// two lines down from there to FIRST and SECOND; the couple alone when they
// are spouses. None when the family here does not show the link.
std::vector<BoxRow> link_rows(int first, int second,
                              const RelationshipLink& link,
                              const BloodLink& blood) {
  LinkRows r{first, second, {}};
  if (link.kind == LinkKind::spouse) {
    add_row(r, {first, second}, 0);
    return std::move(r.rows);
  }
  if (!blood.found) return {};
  const Found& found = *blood.found;
  const int top = found.partner != kNobody
                      ? add_row(r, {found.ancestor, found.partner}, 0)
                      : add_row(r, {found.ancestor}, 0);
  const int from_couple = found.partner != kNobody ? 1 : 0;
  std::vector<int>& top_people = r.rows[top].people;
  if (found.ancestor == blood.end1 && blood.end1 != first) {
    top_people.push_back(first);
  }
  if (found.ancestor == blood.end2 && blood.end2 != second) {
    top_people.push_back(second);
  }
  r.rows[top].dashed.resize(top_people.size(), false);
  r.rows[top].shades.resize(top_people.size(), Shade::root);
  add_line(r, top, from_couple, found.line1, blood.end1, first);
  add_line(r, top, from_couple, found.line2, blood.end2, second);
  return std::move(r.rows);
}

// Not related, or related in a way the family here does not show: the two
// side by side.
void add_pair(ChartLayout& layout, TextMeasure& measure, const FamilyTree& tree,
              const ChartOptions& options, int first, int second) {
  const double height = person_box_height(options, layout.metrics);
  for (int k = 0; k < 2; ++k) {
    ChartBox box;
    box.x = k * (kBoxWidth + 2 * kRowGap);
    box.width = kBoxWidth;
    box.height = height;
    box.person = k == 0 ? first : second;
    box.shade = Shade::root;
    add_person_box(layout, measure, tree, options, box);
  }
}

// The words, each line centred in WIDTH from the left of DRAWN, down from Y;
// where the next line would go.
double add_words(ChartLayout& layout, TextMeasure& measure,
                 const std::vector<std::string>& words, const Extent& drawn,
                 double width, double y) {
  for (const std::string& line : words) {
    FittedText fitted = fit_text(measure, line, FontFace::regular, kWordsSize,
                                 kMinimumTextSize, width);
    const double h =
        kWordsSize * (layout.metrics.ascent + layout.metrics.descent) * 1.3;
    if (!fitted.text.empty()) {
      ChartText t;
      t.text = std::move(fitted.text);
      t.size = fitted.size;
      t.width = fitted.width;
      t.origin = {drawn.left + (width - t.width) / 2,
                  y + fitted.size * layout.metrics.ascent};
      layout.texts.push_back(std::move(t));
    }
    y += h;
  }
  return y;
}

}  // namespace

ChartLayout relationship_layout(const FamilyTree& tree, int first, int second,
                                const RelationshipLink& link,
                                const std::vector<std::string>& words,
                                const ChartOptions& options,
                                TextMeasure& measure) {
  ChartLayout layout;
  layout.metrics = measure.metrics();
  layout.title = "How " + display_name(tree.people[first]) + " and " +
                 display_name(tree.people[second]) + " are related";

  const std::vector<BoxRow> rows =
      link_rows(first, second, link, blood_link(tree, first, second, link));
  if (!rows.empty()) {
    add_box_rows(layout, measure, tree, options, rows, 0, 0);
  } else {
    add_pair(layout, measure, tree, options, first, second);
  }

  // The words under the picture, then the heading over it.
  const Extent drawn = layout_extent(layout);
  const double width = std::max(drawn.right - drawn.left, 320.0);
  const double y = add_words(layout, measure, words, drawn, width,
                             drawn.bottom + kRowGap / 2);
  const std::size_t heading_text = layout.texts.size();
  const double heading =
      add_heading(layout, measure, layout.title, kMargin, width);
  ChartLayout moved = layout;
  moved.texts.resize(heading_text);
  shift_layout(moved, kMargin - drawn.left, kMargin + heading - drawn.top);
  for (std::size_t k = heading_text; k < layout.texts.size(); ++k) {
    moved.texts.push_back(layout.texts[k]);
  }
  moved.width = width + 2 * kMargin;
  moved.height = kMargin + heading + (y - drawn.top) + kMargin;
  return moved;
}

}  // namespace lin
