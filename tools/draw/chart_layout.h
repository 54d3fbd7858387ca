// A chart laid out: boxes, sectors, lines and texts with their sizes, in
// points on a page whose top left corner is (0, 0) and whose y grows
// downwards. Layouts make these values and renderers only draw them, so the
// geometry is tested without any drawing.
#pragma once

#include <string>
#include <vector>

#include "draw/text_measure.h"

namespace lin {

struct Point {
  double x = 0;
  double y = 0;
};

enum class Shade {
  none,      // white
  root,      // the person the chart is about
  paternal,  // the father's line (by line)
  maternal,  // the mother's line (by line)
  repeated,  // someone shown a second time (pedigree collapse)
  // By generation: generation_0 + (generation % 6).
  generation_0,
  generation_1,
  generation_2,
  generation_3,
  generation_4,
  generation_5,
};

// A person's box: x, y its top left corner.
struct ChartBox {
  double x = 0, y = 0, width = 0, height = 0;
  int person = -1;
  int generation = 0;
  Shade shade = Shade::none;
  bool dashed = false;  // someone already shown elsewhere in the chart
};

// A ring sector of a fan: the ring between INNER and OUTER radius around
// CENTRE, from angle START to END (radians, counter-clockwise from the
// positive x axis as on paper, START < END). Inner radius 0 is a disc's
// part.
struct ChartSector {
  Point centre;
  double inner = 0, outer = 0;
  double start = 0, end = 0;
  int person = -1;
  int generation = 0;
  Shade shade = Shade::none;
};

// A line through its points, drawn without fill.
struct ChartLine {
  std::vector<Point> points;
  bool dashed = false;
};

// One line of text: ORIGIN is the left end of its baseline; the text is
// turned by ANGLE (radians, counter-clockwise on paper) about ORIGIN.
struct ChartText {
  std::string text;
  Point origin;
  double angle = 0;
  double size = 0;
  double width = 0;  // the measured width at SIZE
  FontFace face = FontFace::regular;
  int person = -1;  // whose text it is, -1 for headings and words
};

struct ChartLayout {
  std::string title;  // what the chart shows, for the file's metadata
  double width = 0;
  double height = 0;
  FontMetrics metrics;
  std::vector<ChartBox> boxes;
  std::vector<ChartSector> sectors;
  std::vector<ChartLine> lines;
  std::vector<ChartText> texts;
};

// The four corners of TEXT's ink box (from its ascent to its descent, along
// its measured width), in order around it.
std::vector<Point> text_corners(const ChartText& text,
                                const FontMetrics& metrics);

}  // namespace lin
