#include "draw/person_box.h"

#include <algorithm>

namespace lin {

namespace {

constexpr double kLineSpacing = 1.15;
constexpr double kHeadingSize = 14;

int detail_lines(const ChartOptions& options) { return options.ids ? 3 : 2; }

double line_height(double size, const FontMetrics& m) {
  return size * (m.ascent + m.descent) * kLineSpacing;
}

std::string event_line(const char* label, const std::string& date,
                       const std::string& place) {
  if (date.empty() && place.empty()) return "";
  std::string line = label;
  line += date;
  if (!date.empty() && !place.empty()) line += ", ";
  line += place;
  return line;
}

}  // namespace

double person_box_height(const ChartOptions& options,
                         const FontMetrics& metrics) {
  return 2 * kBoxPadding + line_height(kNameSize, metrics) +
         detail_lines(options) * line_height(kDetailSize, metrics);
}

void add_person_box(ChartLayout& layout, TextMeasure& measure,
                    const FamilyTree& tree, const ChartOptions& options,
                    const ChartBox& box) {
  layout.boxes.push_back(box);
  const TreePerson& person = tree.people[box.person];
  const FontMetrics& m = layout.metrics;
  const double room = box.width - 2 * kBoxPadding;
  double top = box.y + kBoxPadding;
  auto add_line = [&](const std::string& text, FontFace face, double size) {
    // Each line keeps its full height, shrunk or not, so that the lines of
    // neighbouring boxes stand alike.
    const double height = line_height(size, m);
    FittedText fitted =
        fit_text(measure, text, face, size, kMinimumTextSize, room);
    if (!fitted.text.empty()) {
      ChartText t;
      t.text = std::move(fitted.text);
      t.size = fitted.size;
      t.width = fitted.width;
      t.face = face;
      t.person = box.person;
      // Centred on the line, baseline where the full size would have it.
      const double extra = (height - t.size * (m.ascent + m.descent)) / 2;
      t.origin = {box.x + (box.width - t.width) / 2,
                  top + extra + t.size * m.ascent};
      layout.texts.push_back(std::move(t));
    }
    top += height;
  };
  add_line(display_name(person), FontFace::bold, kNameSize);
  add_line(event_line("b. ", person.birth_date, person.birth_place),
           FontFace::regular, kDetailSize);
  add_line(event_line("d. ", person.death_date, person.death_place),
           FontFace::regular, kDetailSize);
  if (options.ids) {
    add_line("ID " + person.id, FontFace::regular, kDetailSize);
  }
}

double add_heading(ChartLayout& layout, TextMeasure& measure,
                   const std::string& heading, double margin,
                   double max_width) {
  FittedText fitted = fit_text(measure, heading, FontFace::bold, kHeadingSize,
                               kMinimumTextSize, max_width);
  const FontMetrics& m = layout.metrics;
  if (!fitted.text.empty()) {
    ChartText t;
    t.text = std::move(fitted.text);
    t.size = fitted.size;
    t.width = fitted.width;
    t.face = FontFace::bold;
    t.origin = {margin, margin + t.size * m.ascent};
    layout.texts.push_back(std::move(t));
  }
  return kHeadingSize * (m.ascent + m.descent) + kHeadingSize;
}

Shade shade_for(const ChartOptions& options, int generation, bool paternal) {
  if (generation == 0) return Shade::root;
  switch (options.colour) {
    case Colouring::mono:
      return Shade::none;
    case Colouring::line:
      return paternal ? Shade::paternal : Shade::maternal;
    case Colouring::generation:
      return static_cast<Shade>(static_cast<int>(Shade::generation_0) +
                                generation % 6);
  }
  return Shade::none;
}

void shift_layout(ChartLayout& layout, double dx, double dy) {
  for (ChartBox& b : layout.boxes) {
    b.x += dx;
    b.y += dy;
  }
  for (ChartSector& s : layout.sectors) {
    s.centre.x += dx;
    s.centre.y += dy;
  }
  for (ChartLine& l : layout.lines) {
    for (Point& p : l.points) {
      p.x += dx;
      p.y += dy;
    }
  }
  for (ChartText& t : layout.texts) {
    t.origin.x += dx;
    t.origin.y += dy;
  }
}

}  // namespace lin
