#include "draw/fan_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string_view>
#include <vector>

#include "console/utf8.h"
#include "draw/person_box.h"

namespace lin {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMargin = 24;
constexpr double kRootRadius = 72;
// Between a text and the arcs of its sector, and between a text running
// along a ring and the sector's sides.
constexpr double kPad = 2;
// Between a text running across a ring and the sector's sides: a narrow
// sector's width is what sets the size of the whole fan.
constexpr double kSideGap = 0.75;
// Room a ring keeps beyond what its texts take.
constexpr double kAir = 4;
// Between two lines of a sector, as a share of the upper line's height.
constexpr double kLineGap = 0.1;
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
  // How well the name came out: whole before cut, then more of it, then
  // larger.
  double score = -1;
};

struct Vec {
  double x, y;
};

// The page direction of angle A (counter-clockwise, y down).
Vec direction(double a) { return {std::cos(a), -std::sin(a)}; }

// The height a line takes: its font's ascent and descent.
double line_height(const Line& l, const FontMetrics& m) {
  return l.size * (m.ascent + m.descent);
}

// LINES one under the other, a little apart.
double stack_height(const std::vector<Line>& lines, const FontMetrics& m) {
  double total = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    total +=
        line_height(lines[k], m) * (k + 1 < lines.size() ? 1 + kLineGap : 1);
  }
  return total;
}

// Where each line of a stack begins, from the stack's top downwards.
double gap_after(const std::vector<Line>& lines, std::size_t k,
                 const FontMetrics& m) {
  return k + 1 < lines.size() ? line_height(lines[k], m) * kLineGap : 0;
}

// LINES scaled down together to fit ROOM, each no smaller than the least
// size; the last lines are left out when even that is too tall. Empty when
// not even the first fits.
std::vector<Line> stack_in(std::vector<Line> lines, double room,
                           const FontMetrics& m) {
  while (!lines.empty()) {
    const double total = stack_height(lines, m);
    if (total <= room) return lines;
    const double scale = room / total;
    bool fits = true;
    for (const Line& l : lines)
      fits = fits && l.size * scale >= kMinimumTextSize;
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
  if (got.text == wanted.text) return 1000 + got.size;
  // A cut name: the more of it shown the better, the size after that.
  return 100.0 * static_cast<double>(utf8_character_count(got.text)) /
             static_cast<double>(utf8_character_count(wanted.text)) +
         got.size;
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
  const double total = stack_height(lines, m);
  double v_top = v_high - (v_high - v_low - total) / 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    const double h = line_height(l, m);
    const double v_bottom = v_top - h;
    const double near = std::min(std::fabs(v_top), std::fabs(v_bottom));
    const double far = std::max(std::fabs(v_top), std::fabs(v_bottom));
    double room =
        2 * std::sqrt(
                std::max(0.0, (s.outer - kPad) * (s.outer - kPad) - far * far));
    if (std::cos(half) > 1e-6) {
      room =
          std::min(room, 2 * (near * std::sin(half) - kPad) / std::cos(half));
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
      placed.texts.push_back(
          make_text(fitted, l.face, origin, angle, s.person));
    }
    v_top = v_bottom - gap_after(lines, k, m);
  }
  return placed;
}

// Where a stack of height HEIGHT written across a sector of half angle
// HALF must begin, at the least, so that it keeps clear of the sector's
// sides: the sector widens outwards, so clear there is clear all along.
double across_start(double height, double half, double inner) {
  double start = inner + kPad;
  if (half < kPi / 2) {
    start = std::max(start,
                     (kSideGap + height / 2 * std::cos(half)) / std::sin(half));
  }
  return start;
}

// Where a stack of height HEIGHT written across a sector must end: within
// its outer arc.
double across_end(double height, double outer) {
  return std::sqrt(
      std::max(0.0, (outer - kPad) * (outer - kPad) - height * height / 4));
}

// WANTED at the largest share of their sizes (down to the least size) at
// which they fit across sector S whole, WIDTHS being the lines' widths at
// one point; the span left out when the name fits whole only alone, and
// the name at the least size (to be cut) when it fits whole not even so.
// Empty when not even that fits the sector's width.
std::vector<Line> across_lines(const std::vector<Line>& wanted,
                               const std::vector<double>& widths,
                               const ChartSector& s, const FontMetrics& m) {
  const double half = (s.end - s.start) / 2;
  const double em = m.ascent + m.descent;
  for (std::size_t count = wanted.size(); count > 0; --count) {
    double least = 0;
    double height = 0;  // of the lines at their sizes
    for (std::size_t k = 0; k < count; ++k) {
      least = std::max(least, kMinimumTextSize / wanted[k].size);
      height += wanted[k].size * em * (k + 1 < count ? 1 + kLineGap : 1);
    }
    if (least > 1) continue;
    auto fits = [&](double scale, bool whole) {
      const double h = height * scale;
      const double room =
          across_end(h, s.outer) - across_start(h, half, s.inner);
      if (room <= 0) return false;
      for (std::size_t k = 0; whole && k < count; ++k) {
        if (widths[k] * wanted[k].size * scale > room) return false;
      }
      return true;
    };
    if (!fits(least, false)) continue;
    double scale = least;
    if (fits(1, true)) {
      scale = 1;
    } else if (fits(least, true)) {
      double low = least, high = 1;
      for (int i = 0; i < 20; ++i) {
        const double mid = (low + high) / 2;
        (fits(mid, true) ? low : high) = mid;
      }
      scale = low;
    } else if (count > 1) {
      continue;  // the name would be cut: alone it may come out whole
    }
    std::vector<Line> lines(wanted.begin(), wanted.begin() + count);
    for (Line& l : lines) l.size *= scale;
    return lines;
  }
  return {};
}

// The lines written across the ring, along the sector's middle radius,
// reading outwards on the right half and inwards on the left, centred in
// the room the sector leaves them.
Placed across_ring(TextMeasure& measure, const FontMetrics& m,
                   const ChartSector& s, const std::vector<Line>& wanted) {
  const double half = (s.end - s.start) / 2;
  const double middle = (s.start + s.end) / 2;
  const bool outwards = std::cos(middle) >= -1e-9;
  const double angle = outwards ? middle : middle + kPi;
  const Vec ray = direction(middle);
  const Vec up = direction(angle + kPi / 2);
  std::vector<double> widths;
  for (const Line& l : wanted) {
    widths.push_back(measure.width_at_one_point(l.text, l.face));
  }
  const std::vector<Line> lines = across_lines(wanted, widths, s, m);
  Placed placed;
  if (lines.empty()) return placed;
  const double total = stack_height(lines, m);
  const double start = across_start(total, half, s.inner);
  const double end = across_end(total, s.outer);
  double t_top = total / 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    const double h = line_height(l, m);
    const FittedText fitted = fit_text(measure, l.text, l.face, l.size,
                                       kMinimumTextSize, end - start);
    if (k == 0) placed.score = score_of(wanted[0], fitted);
    if (!fitted.text.empty()) {
      const double extra = (h - fitted.size * (m.ascent + m.descent)) / 2;
      const double t_base = t_top - extra - fitted.size * m.ascent;
      const double from = start + (end - start - fitted.width) / 2;
      const double along = outwards ? from : from + fitted.width;
      const Point origin = {s.centre.x + ray.x * along + up.x * t_base,
                            s.centre.y + ray.y * along + up.y * t_base};
      placed.texts.push_back(
          make_text(fitted, l.face, origin, angle, s.person));
    }
    t_top -= h + gap_after(lines, k, m);
  }
  return placed;
}

std::vector<Line> sector_lines(const TreePerson& p, double scale) {
  std::vector<Line> lines = {
      {display_name(p), FontFace::bold, kSectorNameSize * scale}};
  const std::string span = life_span(p);
  if (!span.empty()) {
    lines.push_back({span, FontFace::regular, kSectorSpanSize * scale});
  }
  return lines;
}

void add_sector(ChartLayout& layout, TextMeasure& measure,
                const FamilyTree& tree, const ChartSector& sector,
                double scale) {
  layout.sectors.push_back(sector);
  const std::vector<Line> lines =
      sector_lines(tree.people[sector.person], scale);
  Placed across = across_ring(measure, layout.metrics, sector, lines);
  // Along the ring a line is no longer than the sector is wide at its
  // outer edge: where the name is longer even at the least size, it could
  // only come out cut there, and loses to a whole name across the ring.
  const double half = (sector.end - sector.start) / 2;
  const double widest =
      std::cos(half) > 1e-6
          ? 2 * ((sector.outer - kPad) * std::sin(half) - kPad) / std::cos(half)
          : 2 * sector.outer;
  const bool whole_across = across.score >= 1000;
  if (whole_across && measure.width_at_one_point(lines[0].text, lines[0].face) *
                              kMinimumTextSize >
                          widest) {
    for (ChartText& t : across.texts) layout.texts.push_back(std::move(t));
    return;
  }
  Placed along = along_ring(measure, layout.metrics, sector, lines);
  Placed& best = along.score >= across.score ? along : across;
  for (ChartText& t : best.texts) layout.texts.push_back(std::move(t));
}

// The person at the centre: a disc, or the top half of one, with the lines
// level across it.
void add_centre(ChartLayout& layout, TextMeasure& measure,
                const FamilyTree& tree, const ChartSector& centre_sector,
                bool circle, double scale) {
  layout.sectors.push_back(centre_sector);
  const FontMetrics& m = layout.metrics;
  const TreePerson& p = tree.people[centre_sector.person];
  std::vector<Line> lines = {
      {display_name(p), FontFace::bold, kRootNameSize * scale}};
  const std::string span = life_span(p);
  if (!span.empty()) {
    lines.push_back({span, FontFace::regular, kRootSpanSize * scale});
  }
  const double r = centre_sector.outer - kPad;
  lines = stack_in(lines, circle ? 2 * r * 0.7 : r * 0.8, m);
  const double total = stack_height(lines, m);
  const Point c = centre_sector.centre;
  // Measured upwards from the centre.
  double top = circle ? total / 2 : total + kPad * 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    const double h = line_height(l, m);
    const double far = std::max(std::fabs(top), std::fabs(top - h));
    const double room = 2 * std::sqrt(std::max(0.0, r * r - far * far));
    const FittedText fitted =
        fit_text(measure, l.text, l.face, l.size, kMinimumTextSize, room);
    if (!fitted.text.empty()) {
      const double extra = (h - fitted.size * (m.ascent + m.descent)) / 2;
      const double base = top - extra - fitted.size * m.ascent;
      layout.texts.push_back(make_text(fitted, l.face,
                                       {c.x - fitted.width / 2, c.y - base}, 0,
                                       centre_sector.person));
    }
    top -= h + gap_after(lines, k, m);
  }
}

struct FanSlot {
  int person;
  int generation;
  double start, end;
  bool paternal;
};

// A ring as planned: its radii, and the share of the usual text sizes its
// texts are set at.
struct Ring {
  double inner = 0, outer = 0;
  double scale = 1;
};

// The widths at one point of a ring's longer texts: its names' and its
// spans' upper quartiles, so that the longest names are shrunk a little
// rather than their whole ring made deeper; and its longest name, for a
// ring whose names are at the least size already and could only be cut.
struct RingTexts {
  double name = 0;
  double span = 0;
  double longest_name = 0;
};

double upper_quartile(std::vector<double> values) {
  if (values.empty()) return 0;
  const std::size_t k = values.size() * 3 / 4;
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[k];
}

// A sector's lines, its name and, WITH_SPAN, its life span, at SCALE of
// their usual sizes.
std::vector<Line> ring_lines(bool with_span, double scale) {
  std::vector<Line> lines = {{"", FontFace::bold, kSectorNameSize * scale}};
  if (with_span)
    lines.push_back({"", FontFace::regular, kSectorSpanSize * scale});
  return lines;
}

// The depth of a ring from radius R, of sectors HALF an angle each side of
// their middle, whose lines (STACK high) go along the ring: the sector wide
// enough at its inner edge for the NAME (its width), and the ring deep
// enough for the lines, straight, to keep within its outer arc at their
// ends. Infinite where the sector is too narrow for the name.
double along_depth(double r, double half, double name, double stack) {
  if (half < kPi / 2 - 0.05 &&
      2 * ((r + kPad) * std::sin(half) - kPad) / std::cos(half) < name) {
    return std::numeric_limits<double>::infinity();
  }
  auto fits = [&](double depth) {
    const double outer = r + depth - kPad;
    const double top = r + depth / 2 + stack / 2;
    return outer * outer - top * top >= name * name / 4;
  };
  double low = stack + 2 * kPad, high = low + name;
  for (int i = 0; i < 30; ++i) {
    const double mid = (low + high) / 2;
    (fits(mid) ? high : low) = mid;
  }
  return high + kAir;
}

// Lines across a ring: whether the span goes with the name, the share of
// their usual sizes they are set at, and how much further out than the
// ring they begin.
struct Across {
  bool both = false;
  double scale = 1;
  double offset = 0;
};

// The share of their usual sizes lines across a sector (HALF an angle each
// side of its middle) take when they begin at RADIUS: as large as its width
// there lets them be.
double scale_at(double radius, double half, bool both, const FontMetrics& m) {
  if (half >= kPi / 2 - 0.05) return 1.0;
  const double width =
      2 * ((radius + kPad) * std::sin(half) - kSideGap) / std::cos(half);
  return std::min(1.0, width / stack_height(ring_lines(both, 1), m));
}

// The depth of a ring whose lines go across it as A has them: as deep as
// the longer names are then long.
double across_depth(const Across& a, const RingTexts& t) {
  const bool least = a.scale * kSectorNameSize <= kMinimumTextSize + 1e-9;
  const double longest = std::max(
      least ? t.longest_name * kSectorNameSize : t.name * kSectorNameSize,
      a.both ? t.span * kSectorSpanSize : 0.0);
  return a.offset + longest * a.scale + 2 * kPad + kAir;
}

// Lines across a ring from R: both or else the name alone. Where the name
// fits alone, both lines may also begin further out, where the sector is
// wide enough for them at the least size, as the texts are placed; they are
// taken so unless that makes the ring a quarter deeper than the name alone
// would.
Across plan_across(double r, double half, const RingTexts& t,
                   const FontMetrics& m) {
  const bool with_span = t.span > 0;
  Across a;
  a.both = with_span &&
           scale_at(r, half, true, m) * kSectorSpanSize >= kMinimumTextSize;
  a.scale = scale_at(r, half, a.both, m);
  if (with_span && !a.both && half < kPi / 2 - 0.05 &&
      a.scale * kSectorNameSize >= kMinimumTextSize) {
    const double alone = across_depth(a, t);
    const double least = kMinimumTextSize / kSectorSpanSize;
    const double height = stack_height(ring_lines(true, least), m);
    a.both = true;
    a.scale = least;
    a.offset = std::max(
        0.0,
        (kSideGap + height / 2 * std::cos(half)) / std::sin(half) - kPad - r);
    if (across_depth(a, t) > 1.25 * alone) {
      a.both = false;
      a.scale = scale_at(r, half, false, m);
      a.offset = 0;
    }
  }
  return a;
}

// A ring too narrow at R for one line of the least size across it:
// everything inside (RINGS) grows until one fits. The radius the ring then
// begins at.
double grow_inside(std::vector<Ring>& rings, double r, double half,
                   const FontMetrics& m) {
  const double least = kMinimumTextSize / kSectorNameSize;
  const double height = stack_height(ring_lines(false, least), m);
  const double needed =
      (kSideGap + height / 2 * std::cos(half)) / std::sin(half) - kPad;
  const double zoom = needed / r;
  for (Ring& inside : rings) {
    inside.inner *= zoom;
    inside.outer *= zoom;
    inside.scale *= zoom;
  }
  return needed;
}

// The rings, each as deep as its texts need. A ring whose sectors are
// wide enough at its inner edge for a name along it takes its lines along
// the ring; any other takes them across, as large as the sector's width
// at its inner edge allows (down to the least size) and as deep as its
// longer names are then long. Where a ring's sectors are too narrow at its
// inner edge for even one line of the least size (the outer rings of a
// large fan), the fan inside it is drawn larger, texts and all, until they
// are wide enough: the room goes to the inner rings' texts rather than to
// an empty band.
std::vector<Ring> plan_rings(const std::vector<double>& span,
                             const std::vector<RingTexts>& texts,
                             const FontMetrics& m) {
  std::vector<Ring> rings = {{0, kRootRadius, 1}};
  for (std::size_t g = 1; g < span.size(); ++g) {
    const double half = span[g] / 2;
    double r = rings.back().outer;
    const double along =
        along_depth(r, half, texts[g].name * kSectorNameSize,
                    stack_height(ring_lines(texts[g].span > 0, 1), m));
    Across across = plan_across(r, half, texts[g], m);
    const bool too_narrow = across.scale * kSectorNameSize < kMinimumTextSize;
    if (along < std::numeric_limits<double>::infinity() &&
        (too_narrow || along <= across_depth(across, texts[g]))) {
      rings.push_back({r, r + along, 1});
      continue;
    }
    if (too_narrow) {
      across.both = false;
      r = grow_inside(rings, r, half, m);
      across.scale = kMinimumTextSize / kSectorNameSize;
    }
    rings.push_back({r, r + across_depth(across, texts[g]), 1});
  }
  return rings;
}

ChartLayout fan_of(const FamilyTree& tree, const std::vector<FanSlot>& slots,
                   const std::vector<double>& narrowest,
                   const ChartOptions& options, TextMeasure& measure,
                   std::string title) {
  ChartLayout layout;
  layout.metrics = measure.metrics();
  layout.title = std::move(title);
  std::vector<std::vector<double>> names(narrowest.size());
  std::vector<std::vector<double>> spans(narrowest.size());
  for (const FanSlot& slot : slots) {
    const TreePerson& p = tree.people[slot.person];
    names[slot.generation].push_back(
        measure.width_at_one_point(display_name(p), FontFace::bold));
    const std::string span = life_span(p);
    if (!span.empty()) {
      spans[slot.generation].push_back(
          measure.width_at_one_point(span, FontFace::regular));
    }
  }
  std::vector<RingTexts> texts(narrowest.size());
  for (std::size_t g = 0; g < narrowest.size(); ++g) {
    texts[g] = {upper_quartile(names[g]), upper_quartile(spans[g]),
                names[g].empty()
                    ? 0.0
                    : *std::max_element(names[g].begin(), names[g].end())};
  }
  const std::vector<Ring> rings = plan_rings(narrowest, texts, layout.metrics);
  const double radius = rings.back().outer;
  const double heading =
      add_heading(layout, measure, layout.title, kMargin, 2 * radius);
  const Point centre = {kMargin + radius, kMargin + heading + radius};
  for (const FanSlot& slot : slots) {
    const Ring& ring = rings[slot.generation];
    ChartSector s;
    s.centre = centre;
    s.inner = ring.inner;
    s.outer = ring.outer;
    s.start = slot.start;
    s.end = slot.end;
    s.person = slot.person;
    s.generation = slot.generation;
    s.shade = shade_for(options, slot.generation, slot.paternal);
    if (slot.generation == 0) {
      add_centre(layout, measure, tree, s, options.circle, ring.scale);
    } else {
      add_sector(layout, measure, tree, s, ring.scale);
    }
  }
  layout.width = 2 * radius + 2 * kMargin;
  layout.height =
      kMargin + heading + radius + (options.circle ? radius : 0) + kMargin;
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
        nodes.push_back(
            {child, nodes[k].generation + 1, static_cast<int>(k), {}});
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
