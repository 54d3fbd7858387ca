// A laid-out chart as a PDF: one page (the chart's own size, or fitted to
// a sheet of paper) or poster tiles. The file is written here rather than
// through cairo so that every text, at whatever angle and size, is set in
// one embedded font per font file: cairo makes a font of its own for each
// angle a fan's text runs at and loads every glyph again for it, which
// cost a fan chart most of its time.
#pragma once

#include <string>

#include "draw/chart_layout.h"

namespace lin {

class TextShaper;

// A sheet in points; 0 by 0 stands for the chart's own size.
struct Paper {
  double width = 0;
  double height = 0;
};

struct PageSetup {
  Paper paper;
  // Tiles of PAPER at full size over as many pages as the chart needs, each
  // overlapping the next, with marks where the neighbour begins.
  bool poster = false;
};

// The PDF, the same bytes for the same layout (no creation date), its
// texts real text that can be searched. Throws std::runtime_error when a
// font cannot be embedded.
std::string chart_pdf(const ChartLayout& layout, const PageSetup& setup,
                      TextShaper& text);

// The pages a poster of LAYOUT on PAPER takes: columns by rows.
struct PosterGrid {
  int columns = 1;
  int rows = 1;
};
PosterGrid poster_grid(const ChartLayout& layout, const Paper& paper);

}  // namespace lin
