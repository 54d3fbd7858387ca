#include "draw/box_rows.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "draw/person_box.h"
#include "draw/tidy_tree.h"

namespace lin {

namespace {

constexpr double kSiblingGap = 14;
constexpr double kCousinGap = 24;

double row_extent(const BoxRow& row) {
  const double n = static_cast<double>(row.people.size());
  return n * kBoxWidth + (n - 1) * kPartnerGap;
}

// A couple with children shown: where its line down begins, and the rows
// of its children.
struct Couple {
  double from_x = 0, from_y = 0;
  std::vector<std::size_t> children;
};

// Where box B of ROW stands, counted from the left: a person with one
// partner first, the partner to the right; with more, the person between
// the first two partners and the further ones beyond the second.
std::size_t slot_of(const BoxRow& row, std::size_t b) {
  if (row.people.size() < 3 || b >= 2) return b;
  return b == 0 ? 1 : 0;
}

// Where the rows stand: each row's centre from the tidy tree, from LEFT and
// TOP, its boxes HEIGHT high.
struct RowPlaces {
  const std::vector<BoxRow>& rows;
  std::vector<double> centre;
  double left, top, height;
};

inline double row_left(const RowPlaces& p, std::size_t k) {
  return p.left + p.centre[k] - row_extent(p.rows[k]) / 2;
}

inline double row_top(const RowPlaces& p, std::size_t k) {
  return p.top + p.rows[k].generation * (p.height + kRowGap);
}

inline double box_left(const RowPlaces& p, std::size_t k, std::size_t b) {
  return row_left(p, k) + slot_of(p.rows[k], b) * (kBoxWidth + kPartnerGap);
}

// Where the line down to the first box of row CHILD stands.
inline double child_x(const RowPlaces& p, std::size_t child) {
  return box_left(p, child, 0) + kBoxWidth / 2;
}

// The couples of ROW that have children shown, in the order of their
// children, into COUPLES.
void couples_of(const BoxRow& row, std::vector<int>& couples) {
  couples.clear();
  for (int b : row.parent_box) {
    if (std::find(couples.begin(), couples.end(), b) == couples.end()) {
      couples.push_back(b);
    }
  }
}

// The room over each row that the lines from the row above leave free:
// their lowest horizontal line is that far above it. COUPLES is room to
// work in.
std::vector<double> rooms_above(const std::vector<BoxRow>& rows,
                                std::vector<int>& couples) {
  std::vector<double> room_above(rows.size(), kRowGap / 2);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].children.empty()) continue;
    couples_of(rows[k], couples);
    for (int child : rows[k].children) {
      room_above[child] = kRowGap / (couples.size() + 1);
    }
  }
  return room_above;
}

void add_row_boxes(ChartLayout& layout, TextMeasure& measure,
                   const FamilyTree& tree, const ChartOptions& options,
                   const RowPlaces& p, std::size_t k) {
  const BoxRow& row = p.rows[k];
  for (std::size_t b = 0; b < row.people.size(); ++b) {
    ChartBox box;
    box.x = box_left(p, k, b);
    box.y = row_top(p, k);
    box.width = kBoxWidth;
    box.height = p.height;
    box.person = row.people[b];
    box.generation = row.generation;
    box.shade = b < row.shades.size() ? row.shades[b] : Shade::none;
    box.dashed = b < row.dashed.size() && row.dashed[b];
    add_person_box(layout, measure, tree, options, box);
  }
}

// Each partner of row K joined to the person: the two beside them by a
// line across the gap between the boxes; a further one by a line from the
// top of the person's box up over the boxes between and down into the
// partner's, each further one higher (within ROOM_ABOVE) and starting
// further left on the person's box, so that the lines nest and never cross.
void add_partner_lines(ChartLayout& layout, const RowPlaces& p, std::size_t k,
                       double room_above) {
  const BoxRow& row = p.rows[k];
  const double y = row_top(p, k);
  const double mid = y + p.height / 2;
  const double person_left = box_left(p, k, 0);
  const std::size_t further = row.people.size() > 3 ? row.people.size() - 3 : 0;
  const double step =
      std::min(6.0, (kBoxWidth / 2 - 12) / std::max<double>(1, further));
  for (std::size_t b = 1; b < row.people.size(); ++b) {
    const double partner_left = box_left(p, k, b);
    if (b <= 2) {
      const double from = std::min(person_left, partner_left) + kBoxWidth;
      const double to = std::max(person_left, partner_left);
      layout.lines.push_back({{{from, mid}, {to, mid}}});
      continue;
    }
    const double j = static_cast<double>(b - 3);
    const double rise = room_above * (j + 1) / (further + 1);
    const double start = person_left + kBoxWidth - 6 - j * step;
    const double end = partner_left + kBoxWidth / 2;
    layout.lines.push_back(
        {{{start, y}, {start, y - rise}, {end, y - rise}, {end, y}}});
  }
}

// The couples of row K with children shown (COUPLES, by box) into DRAWN:
// children hang from the middle of the line joining a couple beside each
// other, from under a further partner's box, or from under the person's
// own box when no other parent is shown.
void couples_with_children(const RowPlaces& p, std::size_t k,
                           const std::vector<int>& couples,
                           std::vector<Couple>& drawn) {
  const BoxRow& row = p.rows[k];
  const double y = row_top(p, k);
  const double person_left = box_left(p, k, 0);
  drawn.resize(couples.size());
  for (std::size_t i = 0; i < couples.size(); ++i) {
    const int b = couples[i];
    Couple& c = drawn[i];
    c.children.clear();
    if (b == 1 || b == 2) {
      const double partner_left = box_left(p, k, b);
      c.from_x = (std::min(person_left, partner_left) + kBoxWidth +
                  std::max(person_left, partner_left)) /
                 2;
      c.from_y = y + p.height / 2;
    } else {
      c.from_x = box_left(p, k, b) + kBoxWidth / 2;
      c.from_y = y + p.height;
    }
    for (std::size_t j = 0; j < row.children.size(); ++j) {
      if (row.parent_box[j] == b) c.children.push_back(row.children[j]);
    }
  }
}

// Whether A's horizontal line must be the higher: were it lower, A's line
// down would cross B's horizontal line or run within a few points of the
// line of one of B's children.
bool must_be_above(const RowPlaces& p, const Couple& a, const Couple& b) {
  double low = b.from_x, high = b.from_x;
  for (std::size_t child : b.children) {
    low = std::min(low, child_x(p, child));
    high = std::max(high, child_x(p, child));
  }
  if (a.from_x > low + 0.5 && a.from_x < high - 0.5) return true;
  return std::any_of(b.children.begin(), b.children.end(),
                     [&](std::size_t child) {
                       return std::fabs(child_x(p, child) - a.from_x) < 3.5;
                     });
}

// The levels of the couples' horizontal lines from the top (for more than
// one couple): each couple above those it must be above, otherwise in
// their order; where two must each be above the other, in their order.
std::vector<std::size_t> couple_levels(const RowPlaces& p,
                                       const std::vector<Couple>& drawn) {
  const std::size_t count = drawn.size();
  std::vector<std::size_t> order;
  std::vector<bool> placed(count, false);
  while (count > 1 && order.size() < count) {
    std::size_t next = count;
    for (std::size_t a = 0; a < count && next == count; ++a) {
      if (placed[a]) continue;
      bool free = true;
      for (std::size_t b = 0; b < count; ++b) {
        if (!placed[b] && b != a && must_be_above(p, drawn[b], drawn[a])) {
          free = false;
        }
      }
      if (free) next = a;
    }
    if (next == count) {
      next = static_cast<std::size_t>(
          std::find(placed.begin(), placed.end(), false) - placed.begin());
    }
    placed[next] = true;
    order.push_back(next);
  }
  return order;
}

// A line down that would stand in line with another couple's child's,
// above or below it, moves a little aside (within the gap or under the box
// it comes from), so that the two never read as one.
void move_lines_aside(const RowPlaces& p, std::vector<Couple>& drawn) {
  for (std::size_t a = 0; a < drawn.size(); ++a) {
    for (std::size_t b = 0; b < drawn.size(); ++b) {
      if (b == a) continue;
      for (std::size_t child : drawn[b].children) {
        const double cx = child_x(p, child);
        if (std::fabs(cx - drawn[a].from_x) < 3.5) {
          drawn[a].from_x = cx + (cx > drawn[a].from_x ? -4 : 4);
        }
      }
    }
  }
}

// The couples' lines down from row K to their children, each couple with
// its own horizontal line at its level (ORDER), spaced down the gap so that
// two couples' lines never run together.
void add_child_lines(ChartLayout& layout, const RowPlaces& p, std::size_t k,
                     const std::vector<Couple>& drawn,
                     const std::vector<std::size_t>& order) {
  const double bottom = row_top(p, k) + p.height;
  const std::size_t count = drawn.size();
  for (std::size_t level = 0; level < count; ++level) {
    const Couple& c = drawn[count > 1 ? order[level] : level];
    const double bus = bottom + kRowGap * (level + 1) / (count + 1);
    double low = c.from_x, high = c.from_x;
    for (std::size_t child : c.children) {
      const double cx = child_x(p, child);
      low = std::min(low, cx);
      high = std::max(high, cx);
      layout.lines.push_back({{{cx, bus}, {cx, row_top(p, child)}}});
    }
    layout.lines.push_back({{{c.from_x, c.from_y}, {c.from_x, bus}}});
    if (high > low) layout.lines.push_back({{{low, bus}, {high, bus}}});
  }
}

}  // namespace

double add_box_rows(ChartLayout& layout, TextMeasure& measure,
                    const FamilyTree& tree, const ChartOptions& options,
                    const std::vector<BoxRow>& rows, double left, double top) {
  std::vector<TidyNode> nodes(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    nodes[k].children = rows[k].children;
    nodes[k].extent = row_extent(rows[k]);
  }
  const RowPlaces p{rows, tidy_tree_positions(nodes, kSiblingGap, kCousinGap),
                    left, top, person_box_height(options, layout.metrics)};
  std::vector<int> couples;
  const std::vector<double> room_above = rooms_above(rows, couples);
  std::vector<Couple> drawn;  // kept from row to row for their space
  for (std::size_t k = 0; k < rows.size(); ++k) {
    add_row_boxes(layout, measure, tree, options, p, k);
    add_partner_lines(layout, p, k, room_above[k]);
    if (rows[k].children.empty()) continue;
    couples_of(rows[k], couples);
    couples_with_children(p, k, couples, drawn);
    const std::vector<std::size_t> order = couple_levels(p, drawn);
    move_lines_aside(p, drawn);
    add_child_lines(layout, p, k, drawn, order);
  }
  return rows.empty() ? left : box_left(p, 0, 0) + kBoxWidth / 2;
}

Extent layout_extent(const ChartLayout& layout) {
  constexpr double kFar = std::numeric_limits<double>::max();
  Extent e{kFar, kFar, -kFar, -kFar};
  for (const ChartBox& b : layout.boxes) {
    e.left = std::min(e.left, b.x);
    e.top = std::min(e.top, b.y);
    e.right = std::max(e.right, b.x + b.width);
    e.bottom = std::max(e.bottom, b.y + b.height);
  }
  for (const ChartText& t : layout.texts) {
    for (const Point& p : text_corners(t, layout.metrics)) {
      e.left = std::min(e.left, p.x);
      e.top = std::min(e.top, p.y);
      e.right = std::max(e.right, p.x);
      e.bottom = std::max(e.bottom, p.y);
    }
  }
  for (const ChartLine& l : layout.lines) {
    for (const Point& p : l.points) {
      e.left = std::min(e.left, p.x);
      e.top = std::min(e.top, p.y);
      e.right = std::max(e.right, p.x);
      e.bottom = std::max(e.bottom, p.y);
    }
  }
  if (e.left > e.right) return {};
  return e;
}

}  // namespace lin
