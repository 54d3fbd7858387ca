#include "draw/box_rows.h"

#include <algorithm>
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
    return row_left(k) + b * (kBoxWidth + kPartnerGap);
  };

  for (std::size_t k = 0; k < rows.size(); ++k) {
    const BoxRow& row = rows[k];
    const double y = row_top(k);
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
      if (b > 0) {
        const double mid = y + height / 2;
        layout.lines.push_back(
            {{{box.x - kPartnerGap, mid}, {box.x, mid}}});
      }
    }
    if (row.children.empty()) continue;

    // The couples with children shown, each with its own horizontal line,
    // spaced down the gap so that two couples' lines never run together.
    std::vector<int> couples;
    for (int b : row.parent_box) {
      if (std::find(couples.begin(), couples.end(), b) == couples.end()) {
        couples.push_back(b);
      }
    }
    const double bottom = y + height;
    for (std::size_t c = 0; c < couples.size(); ++c) {
      const int b = couples[c];
      const double bus = bottom + kRowGap * (c + 1) / (couples.size() + 1);
      double from_x, from_y;
      if (b == 1) {
        from_x = box_left(k, 1) - kPartnerGap / 2;
        from_y = y + height / 2;
      } else {
        from_x = box_left(k, b) + kBoxWidth / 2;
        from_y = bottom;
      }
      double low = from_x, high = from_x;
      for (std::size_t i = 0; i < row.children.size(); ++i) {
        if (row.parent_box[i] != b) continue;
        const std::size_t child = row.children[i];
        const double cx = box_left(child, 0) + kBoxWidth / 2;
        low = std::min(low, cx);
        high = std::max(high, cx);
        layout.lines.push_back({{{cx, bus}, {cx, row_top(child)}}});
      }
      layout.lines.push_back({{{from_x, from_y}, {from_x, bus}}});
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
