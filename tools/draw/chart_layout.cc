#include "draw/chart_layout.h"

#include <cmath>

namespace lin {

std::vector<Point> text_corners(const ChartText& text,
                                const FontMetrics& metrics) {
  // Along the text, and towards its top, on a page whose y grows downwards.
  const double dx = std::cos(text.angle), dy = -std::sin(text.angle);
  const double ux = -std::sin(text.angle), uy = -std::cos(text.angle);
  const double up = metrics.ascent * text.size;
  const double down = metrics.descent * text.size;
  const Point o = text.origin;
  return {{o.x + ux * up, o.y + uy * up},
          {o.x + ux * up + dx * text.width, o.y + uy * up + dy * text.width},
          {o.x - ux * down + dx * text.width, o.y - uy * down + dy * text.width},
          {o.x - ux * down, o.y - uy * down}};
}

}  // namespace lin
