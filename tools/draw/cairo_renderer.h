// A laid-out chart drawn by cairo: as a PDF of one page (the chart's own
// size, or fitted to a sheet of paper) or of poster tiles, and as a PNG
// image.
#pragma once

#include <stdexcept>
#include <string>

#include "draw/chart_layout.h"

namespace lin {

class PangoText;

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

class RenderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PDF, the same bytes for the same layout (no creation date). Throws
// RenderError when cairo fails.
std::string chart_pdf(const ChartLayout& layout, const PageSetup& setup,
                      PangoText& text);

// The PNG at 144 dots an inch, or smaller where that would exceed 16,000
// dots a side or 24 million dots in all. Throws RenderError.
std::string chart_png(const ChartLayout& layout, PangoText& text);

// The pages a poster of LAYOUT on PAPER takes: columns by rows.
struct PosterGrid {
  int columns = 1;
  int rows = 1;
};
PosterGrid poster_grid(const ChartLayout& layout, const Paper& paper);

}  // namespace lin
