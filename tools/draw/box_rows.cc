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

}  // namespace

double add_box_rows(ChartLayout& layout, TextMeasure& measure,
                    const FamilyTree& tree, const ChartOptions& options,
                    const std::vector<BoxRow>& rows, double left, double top) {
  std::vector<TidyNode> nodes(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    nodes[k].children = rows[k].children;
    nodes[k].extent = row_extent(rows[k]);
  }
  const std::vector<double> centre =
      tidy_tree_positions(nodes, kSiblingGap, kCousinGap);
  const double height = person_box_height(options, layout.metrics);
  auto row_left = [&](std::size_t k) {
    return left + centre[k] - row_extent(rows[k]) / 2;
  };
  auto row_top = [&](std::size_t k) {
    return top + rows[k].generation * (height + kRowGap);
  };
  auto box_left = [&](std::size_t k, std::size_t b) {
    return row_left(k) + slot_of(rows[k], b) * (kBoxWidth + kPartnerGap);
  };
  // The couples of ROW that have children shown, in the order of their
  // children, into COUPLES.
  auto couples_of = [](const BoxRow& row, std::vector<int>& couples) {
    couples.clear();
    for (int b : row.parent_box) {
      if (std::find(couples.begin(), couples.end(), b) == couples.end()) {
        couples.push_back(b);
      }
    }
  };
  // The room over each row that the lines from the row above leave free:
  // their lowest horizontal line is that far above it.
  std::vector<double> room_above(rows.size(), kRowGap / 2);
  std::vector<int> couples;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (rows[k].children.empty()) continue;
    couples_of(rows[k], couples);
    for (int child : rows[k].children) {
      room_above[child] = kRowGap / (couples.size() + 1);
    }
  }
  std::vector<Couple> drawn;  // kept from row to row for their space

  for (std::size_t k = 0; k < rows.size(); ++k) {
    const BoxRow& row = rows[k];
    const double y = row_top(k);
    const double mid = y + height / 2;
    const double person_left = box_left(k, 0);
    for (std::size_t b = 0; b < row.people.size(); ++b) {
      ChartBox box;
      box.x = box_left(k, b);
      box.y = y;
      box.width = kBoxWidth;
      box.height = height;
      box.person = row.people[b];
      box.generation = row.generation;
      box.shade = b < row.shades.size() ? row.shades[b] : Shade::none;
      box.dashed = b < row.dashed.size() && row.dashed[b];
      add_person_box(layout, measure, tree, options, box);
    }
    // Each partner joined to the person: the two beside them by a line
    // across the gap between the boxes; a further one by a line from the
    // top of the person's box up over the boxes between and down into the
    // partner's, each further one higher and starting further left on the
    // person's box, so that the lines nest and never cross.
    const std::size_t further =
        row.people.size() > 3 ? row.people.size() - 3 : 0;
    const double step =
        std::min(6.0, (kBoxWidth / 2 - 12) / std::max<double>(1, further));
    for (std::size_t b = 1; b < row.people.size(); ++b) {
      const double partner_left = box_left(k, b);
      if (b <= 2) {
        const double from = std::min(person_left, partner_left) + kBoxWidth;
        const double to = std::max(person_left, partner_left);
        layout.lines.push_back({{{from, mid}, {to, mid}}});
        continue;
      }
      const double j = static_cast<double>(b - 3);
      const double rise = room_above[k] * (j + 1) / (further + 1);
      const double start = person_left + kBoxWidth - 6 - j * step;
      const double end = partner_left + kBoxWidth / 2;
      layout.lines.push_back(
          {{{start, y}, {start, y - rise}, {end, y - rise}, {end, y}}});
    }
    if (row.children.empty()) continue;

    // The couples with children shown, each with its own horizontal line,
    // spaced down the gap so that two couples' lines never run together.
    // Children hang from the middle of the line joining a couple beside
    // each other, from under a further partner's box, or from under the
    // person's own box when no other parent is shown.
    const double bottom = y + height;
    couples_of(row, couples);
    drawn.resize(couples.size());
    for (std::size_t i = 0; i < couples.size(); ++i) {
      const int b = couples[i];
      Couple& c = drawn[i];
      c.children.clear();
      if (b == 1 || b == 2) {
        const double partner_left = box_left(k, b);
        c.from_x = (std::min(person_left, partner_left) + kBoxWidth +
                    std::max(person_left, partner_left)) /
                   2;
        c.from_y = mid;
      } else {
        c.from_x = box_left(k, b) + kBoxWidth / 2;
        c.from_y = bottom;
      }
      for (std::size_t j = 0; j < row.children.size(); ++j) {
        if (row.parent_box[j] == b) c.children.push_back(row.children[j]);
      }
    }
    auto child_x = [&](std::size_t child) {
      return box_left(child, 0) + kBoxWidth / 2;
    };
    // Where couple B's horizontal line runs.
    auto span_of = [&](const Couple& b) {
      double low = b.from_x, high = b.from_x;
      for (std::size_t child : b.children) {
        low = std::min(low, child_x(child));
        high = std::max(high, child_x(child));
      }
      return std::pair{low, high};
    };
    // Whether couple A's line down stands within a few points of the line
    // of one of couple B's children.
    auto in_line = [&](const Couple& a, const Couple& b) {
      return std::any_of(b.children.begin(), b.children.end(),
                         [&](std::size_t child) {
                           return std::fabs(child_x(child) - a.from_x) < 3.5;
                         });
    };
    // Whether A's horizontal line must be the higher: were it lower, A's
    // line down would cross B's horizontal line or run along the line of
    // one of B's children.
    auto above = [&](const Couple& a, const Couple& b) {
      const auto [low, high] = span_of(b);
      return (a.from_x > low + 0.5 && a.from_x < high - 0.5) || in_line(a, b);
    };
    // The levels from the top, each couple above those it must be above,
    // otherwise in their order; where two must each be above the other,
    // in their order.
    const std::size_t count = drawn.size();
    std::vector<std::size_t> order;
    std::vector<bool> placed(count, false);
    while (count > 1 && order.size() < count) {
      std::size_t next = count;
      for (std::size_t a = 0; a < count && next == count; ++a) {
        if (placed[a]) continue;
        bool free = true;
        for (std::size_t b = 0; b < count; ++b) {
          if (!placed[b] && b != a && above(drawn[b], drawn[a])) free = false;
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
    // A line down that would stand in line with another couple's child's,
    // above or below it, moves a little aside (within the gap or under the
    // box it comes from), so that the two never read as one.
    for (std::size_t a = 0; a < count; ++a) {
      for (std::size_t b = 0; b < count; ++b) {
        if (b == a) continue;
        for (std::size_t child : drawn[b].children) {
          const double cx = child_x(child);
          if (std::fabs(cx - drawn[a].from_x) < 3.5) {
            drawn[a].from_x = cx + (cx > drawn[a].from_x ? -4 : 4);
          }
        }
      }
    }
    for (std::size_t level = 0; level < count; ++level) {
      Couple& c = drawn[count > 1 ? order[level] : level];
      const double bus = bottom + kRowGap * (level + 1) / (count + 1);
      double low = c.from_x, high = c.from_x;
      for (std::size_t child : c.children) {
        const double cx = child_x(child);
        low = std::min(low, cx);
        high = std::max(high, cx);
        layout.lines.push_back({{{cx, bus}, {cx, row_top(child)}}});
      }
      layout.lines.push_back({{{c.from_x, c.from_y}, {c.from_x, bus}}});
      if (high > low) layout.lines.push_back({{{low, bus}, {high, bus}}});
    }
  }
  return rows.empty() ? left : box_left(0, 0) + kBoxWidth / 2;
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
