#include "draw/fan_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "draw/person_box.h"

namespace lin {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMargin = 24;
constexpr double kRootRadius = 72;
constexpr double kAlongDepth = 50;   // a ring whose names run along it
constexpr double kAcrossDepth = 124;  // a ring whose names cross it
constexpr double kNameWidth = 130;   // what a name needs along a ring
constexpr double kPad = 2;
constexpr double kLineSpacing = 1.1;
constexpr double kRootNameSize = 11;
constexpr double kRootSpanSize = 8;
constexpr double kSectorNameSize = 9;
constexpr double kSectorSpanSize = 7;

struct Line {
  std::string text;
  FontFace face;
  double size;
};

struct Placed {
  std::vector<ChartText> texts;
  // How well the name came out: whole before cut, then larger first.
  double score = -1;
};

struct Vec {
  double x, y;
};

// The page direction of angle A (counter-clockwise, y down).
Vec direction(double a) { return {std::cos(a), -std::sin(a)}; }

double line_height(const Line& l, const FontMetrics& m) {
  return l.size * (m.ascent + m.descent) * kLineSpacing;
}

// LINES scaled down together to fit ROOM, each no smaller than the least
// size; the last lines are left out when even that is too tall. Empty when
// not even the first fits.
std::vector<Line> stack_in(std::vector<Line> lines, double room,
                           const FontMetrics& m) {
  while (!lines.empty()) {
    double total = 0;
    for (const Line& l : lines) total += line_height(l, m);
    if (total <= room) return lines;
    const double scale = room / total;
    bool fits = true;
    for (const Line& l : lines) fits = fits && l.size * scale >= kMinimumTextSize;
    if (fits) {
      for (Line& l : lines) l.size *= scale;
      return lines;
    }
    lines.pop_back();
  }
  return lines;
}

double score_of(const Line& wanted, const FittedText& got) {
  if (got.text.empty()) return -1;
  return (got.text == wanted.text ? 1000 : 0) + got.size;
}

ChartText make_text(const FittedText& fitted, FontFace face, Point origin,
                    double angle, int person) {
  ChartText t;
  t.text = fitted.text;
  t.size = fitted.size;
  t.width = fitted.width;
  t.face = face;
  t.origin = origin;
  t.angle = angle;
  t.person = person;
  return t;
}

// The lines written along the ring: each straight, square to the sector's
// middle radius, upright on the top half and turned over on the bottom one
// so that none reads upside down.
Placed along_ring(TextMeasure& measure, const FontMetrics& m,
                  const ChartSector& s, const std::vector<Line>& wanted) {
  const double half = (s.end - s.start) / 2;
  const double middle = (s.start + s.end) / 2;
  const bool upright = std::sin(middle) >= -1e-9;
  const double angle = upright ? middle - kPi / 2 : middle + kPi / 2;
  const Vec up = direction(angle + kPi / 2);
  const Vec along = direction(angle);
  const double v_high = upright ? s.outer - kPad : -(s.inner + kPad);
  const double v_low = upright ? s.inner + kPad : -(s.outer - kPad);
  std::vector<Line> lines = stack_in(wanted, v_high - v_low, m);
  Placed placed;
  if (lines.empty()) return placed;
  double total = 0;
  for (const Line& l : lines) total += line_height(l, m);
  double v_top = v_high - (v_high - v_low - total) / 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    const double h = line_height(l, m);
    const double v_bottom = v_top - h;
    const double near = std::min(std::fabs(v_top), std::fabs(v_bottom));
    const double far = std::max(std::fabs(v_top), std::fabs(v_bottom));
    double room = 2 * std::sqrt(std::max(0.0, (s.outer - kPad) * (s.outer - kPad) -
                                                  far * far));
    if (std::cos(half) > 1e-6) {
      room = std::min(room, 2 * (near * std::sin(half) - kPad) / std::cos(half));
    }
    const FittedText fitted =
        fit_text(measure, l.text, l.face, l.size, kMinimumTextSize, room);
    if (k == 0) placed.score = score_of(l, fitted);
    if (!fitted.text.empty()) {
      const double extra = (h - fitted.size * (m.ascent + m.descent)) / 2;
      const double v_base = v_top - extra - fitted.size * m.ascent;
      const Point origin = {
          s.centre.x + up.x * v_base - along.x * fitted.width / 2,
          s.centre.y + up.y * v_base - along.y * fitted.width / 2};
      placed.texts.push_back(make_text(fitted, l.face, origin, angle, s.person));
    }
    v_top = v_bottom;
  }
  return placed;
}

// The lines written across the ring, along the sector's middle radius,
// reading outwards on the right half and inwards on the left, beginning
// near the inner edge.
Placed across_ring(TextMeasure& measure, const FontMetrics& m,
                   const ChartSector& s, const std::vector<Line>& wanted) {
  const double half = (s.end - s.start) / 2;
  const double middle = (s.start + s.end) / 2;
  const bool outwards = std::cos(middle) >= -1e-9;
  const double angle = outwards ? middle : middle + kPi;
  const Vec ray = direction(middle);
  const Vec up = direction(angle + kPi / 2);
  const double depth = s.outer - s.inner;
  double room_across = 2 * depth;
  if (half < kPi / 2 - 0.05) {
    room_across = std::min(
        room_across, 2 * ((s.inner + 0.5 * depth) * std::sin(half) - kPad) /
                         std::cos(half));
  }
  std::vector<Line> lines = stack_in(wanted, room_across, m);
  Placed placed;
  if (lines.empty()) return placed;
  double total = 0;
  for (const Line& l : lines) total += line_height(l, m);
  double t_top = total / 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    const double h = line_height(l, m);
    const double t_bottom = t_top - h;
    const double off = std::max(std::fabs(t_top), std::fabs(t_bottom));
    double start = s.inner + kPad;
    if (half < kPi / 2) {
      start = std::max(start, (kPad + off * std::cos(half)) / std::sin(half));
    }
    const double end = std::sqrt(
        std::max(0.0, (s.outer - kPad) * (s.outer - kPad) - off * off));
    const FittedText fitted = fit_text(measure, l.text, l.face, l.size,
                                       kMinimumTextSize, end - start);
    if (k == 0) placed.score = score_of(l, fitted);
    if (!fitted.text.empty()) {
      const double extra = (h - fitted.size * (m.ascent + m.descent)) / 2;
      const double t_base = t_top - extra - fitted.size * m.ascent;
      // Centred along the ray in the room it has.
      const double from = start + (end - start - fitted.width) / 2;
      const double along = outwards ? from : from + fitted.width;
      const Point origin = {s.centre.x + ray.x * along + up.x * t_base,
                            s.centre.y + ray.y * along + up.y * t_base};
      placed.texts.push_back(make_text(fitted, l.face, origin, angle, s.person));
    }
    t_top = t_bottom;
  }
  return placed;
}

void add_sector(ChartLayout& layout, TextMeasure& measure,
                const FamilyTree& tree, const ChartSector& sector) {
  layout.sectors.push_back(sector);
  const TreePerson& p = tree.people[sector.person];
  std::vector<Line> lines = {{display_name(p), FontFace::bold, kSectorNameSize}};
  const std::string span = life_span(p);
  if (!span.empty()) lines.push_back({span, FontFace::regular, kSectorSpanSize});
  Placed along = along_ring(measure, layout.metrics, sector, lines);
  Placed across = across_ring(measure, layout.metrics, sector, lines);
  Placed& best = along.score >= across.score ? along : across;
  for (ChartText& t : best.texts) layout.texts.push_back(std::move(t));
}

// The person at the centre: a disc, or the top half of one, with the lines
// level across it.
void add_centre(ChartLayout& layout, TextMeasure& measure,
                const FamilyTree& tree, const ChartSector& centre_sector,
                bool circle) {
  layout.sectors.push_back(centre_sector);
  const FontMetrics& m = layout.metrics;
  const TreePerson& p = tree.people[centre_sector.person];
  std::vector<Line> lines = {{display_name(p), FontFace::bold, kRootNameSize}};
  const std::string span = life_span(p);
  if (!span.empty()) lines.push_back({span, FontFace::regular, kRootSpanSize});
  const double r = centre_sector.outer - kPad;
  lines = stack_in(lines, circle ? 2 * r * 0.7 : r * 0.8, m);
  double total = 0;
  for (const Line& l : lines) total += line_height(l, m);
  const Point c = centre_sector.centre;
  // Measured upwards from the centre.
  double top = circle ? total / 2 : total + kPad * 2;
  for (const Line& l : lines) {
    const double h = line_height(l, m);
    const double far = std::max(std::fabs(top), std::fabs(top - h));
    const double room = 2 * std::sqrt(std::max(0.0, r * r - far * far));
    const FittedText fitted =
        fit_text(measure, l.text, l.face, l.size, kMinimumTextSize, room);
    if (!fitted.text.empty()) {
      const double extra = (h - fitted.size * (m.ascent + m.descent)) / 2;
      const double base = top - extra - fitted.size * m.ascent;
      layout.texts.push_back(make_text(
          fitted, l.face, {c.x - fitted.width / 2, c.y - base}, 0,
          centre_sector.person));
    }
    top -= h;
  }
}

struct FanSlot {
  int person;
  int generation;
  double start, end;
  bool paternal;
};

// The radii of the rings: along-ring depth where a name fits along the
// ring's narrowest sector, across-ring depth elsewhere, and far enough out
// that the narrowest sector of a ring takes one line of the least size.
std::vector<double> ring_radii(const std::vector<double>& narrowest) {
  std::vector<double> outer = {kRootRadius};
  const double least_line =
      kMinimumTextSize * (0.93 + 0.24) * kLineSpacing + 2 * kPad;
  for (std::size_t g = 1; g < narrowest.size(); ++g) {
    double inner = outer.back();
    const double span = narrowest[g];
    const bool along = span * (inner + kAlongDepth / 2) >= kNameWidth;
    if (!along && span > 0 && inner * std::sin(span / 2) * 2 < least_line) {
      inner = least_line / (2 * std::sin(span / 2));
      outer.back() = inner;
    }
    outer.push_back(inner + (along ? kAlongDepth : kAcrossDepth));
  }
  return outer;
}

ChartLayout fan_of(const FamilyTree& tree, const std::vector<FanSlot>& slots,
                   const std::vector<double>& narrowest,
                   const ChartOptions& options, TextMeasure& measure,
                   std::string title) {
  ChartLayout layout;
  layout.metrics = measure.metrics();
  layout.title = std::move(title);
  const std::vector<double> outer = ring_radii(narrowest);
  const double radius = outer.back();
  const double heading = add_heading(layout, measure, layout.title, kMargin,
                                     2 * radius);
  const Point centre = {kMargin + radius, kMargin + heading + radius};
  for (const FanSlot& slot : slots) {
    ChartSector s;
    s.centre = centre;
    s.inner = slot.generation == 0 ? 0 : outer[slot.generation - 1];
    s.outer = outer[slot.generation];
    s.start = slot.start;
    s.end = slot.end;
    s.person = slot.person;
    s.generation = slot.generation;
    s.shade = shade_for(options, slot.generation, slot.paternal);
    if (slot.generation == 0) {
      add_centre(layout, measure, tree, s, options.circle);
    } else {
      add_sector(layout, measure, tree, s);
    }
  }
  layout.width = 2 * radius + 2 * kMargin;
  layout.height = kMargin + heading + radius +
                  (options.circle ? radius : 0) + kMargin;
  return layout;
}

}  // namespace

ChartLayout fan_layout(const FamilyTree& tree, int root,
                       const ChartOptions& options, TextMeasure& measure) {
  const double first = options.circle ? -kPi / 2 : 0;
  const double last = options.circle ? 3 * kPi / 2 : kPi;
  std::vector<FanSlot> slots = {{root, 0, first, last, false}};
  std::vector<double> narrowest(std::max(options.generations, 1));
  for (std::size_t g = 0; g < narrowest.size(); ++g) {
    narrowest[g] = (last - first) / std::pow(2.0, static_cast<double>(g));
  }
  // Each sector's parents split it: the father the half nearer the start
  // of the fan on the left, the mother the other.
  for (std::size_t k = 0; k < slots.size(); ++k) {
    const FanSlot slot = slots[k];
    if (slot.generation + 1 >= options.generations) continue;
    const TreePerson& p = tree.people[slot.person];
    const double mid = (slot.start + slot.end) / 2;
    if (p.father != kNobody) {
      slots.push_back({p.father, slot.generation + 1, mid, slot.end,
                       slot.generation == 0 ? true : slot.paternal});
    }
    if (p.mother != kNobody) {
      slots.push_back({p.mother, slot.generation + 1, slot.start, mid,
                       slot.generation == 0 ? false : slot.paternal});
    }
  }
  int deepest = 0;
  for (const FanSlot& s : slots) deepest = std::max(deepest, s.generation);
  narrowest.resize(deepest + 1);
  return fan_of(tree, slots, narrowest, options, measure,
                "Ancestors of " + display_name(tree.people[root]));
}

ChartLayout descendant_fan_layout(const FamilyTree& tree, int root,
                                  const ChartOptions& options,
                                  TextMeasure& measure) {
  const double first = options.circle ? -kPi / 2 : 0;
  const double last = options.circle ? 3 * kPi / 2 : kPi;
  // The descendants shown, breadth first, each once: the children of every
  // family of the person in order.
  struct Node {
    int person, generation, parent;
    std::vector<int> children;
    double weight = 0;
  };
  std::vector<Node> nodes = {{root, 0, -1, {}}};
  std::vector<bool> shown(tree.people.size(), false);
  shown[root] = true;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    if (options.generations != 0 &&
        nodes[k].generation + 1 >= options.generations) {
      continue;
    }
    for (int family : tree.people[nodes[k].person].families) {
      for (int child : tree.families[family].children) {
        if (shown[child]) continue;
        shown[child] = true;
        nodes[k].children.push_back(static_cast<int>(nodes.size()));
        nodes.push_back({child, nodes[k].generation + 1, static_cast<int>(k), {}});
      }
    }
  }
  // A sector's share is the number of the furthest descendants under it
  // (itself when it has none shown), so that every branch gets room in
  // proportion to what it holds.
  for (std::size_t k = nodes.size(); k-- > 0;) {
    if (nodes[k].children.empty()) nodes[k].weight = 1;
    if (nodes[k].parent >= 0) nodes[nodes[k].parent].weight += nodes[k].weight;
  }
  std::vector<FanSlot> slots(nodes.size());
  slots[0] = {root, 0, first, last, false};
  int deepest = 0;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    // Children from the left (the end of the angles) to the right.
    double at = slots[k].end;
    const double per = (slots[k].end - slots[k].start) / nodes[k].weight;
    for (std::size_t i = 0; i < nodes[k].children.size(); ++i) {
      const int c = nodes[k].children[i];
      const double span = per * nodes[c].weight;
      slots[c] = {nodes[c].person, nodes[c].generation, at - span, at,
                  k == 0 ? i % 2 == 0 : slots[k].paternal};
      at -= span;
      deepest = std::max(deepest, nodes[c].generation);
    }
  }
  // The rings grow for a typical sector, not the narrowest: one branch with
  // many descendants must not blow the whole fan up.
  std::vector<std::vector<double>> spans(deepest + 1);
  for (const FanSlot& s : slots) spans[s.generation].push_back(s.end - s.start);
  std::vector<double> typical(deepest + 1);
  for (int g = 0; g <= deepest; ++g) {
    std::vector<double>& v = spans[g];
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    typical[g] = v[v.size() / 2];
  }
  return fan_of(tree, slots, typical, options, measure,
                "Descendants of " + display_name(tree.people[root]));
}

}  // namespace lin
