// The fill of each shade of box and sector, for the renderers that draw
// them (the SVG names the same colours in its style).
#pragma once

#include "draw/chart_layout.h"

namespace lin {

struct Rgb {
  double r, g, b;
};

inline Rgb fill_of(Shade shade) {
  switch (shade) {
    case Shade::none:
    case Shade::repeated:
      return {1, 1, 1};
    case Shade::root:
      return {0.9, 0.9, 0.9};
    case Shade::paternal:
      return {0.863, 0.91, 0.969};
    case Shade::maternal:
      return {0.969, 0.875, 0.89};
    case Shade::generation_0:
      return {0.984, 0.89, 0.816};
    case Shade::generation_1:
      return {0.984, 0.953, 0.784};
    case Shade::generation_2:
      return {0.875, 0.949, 0.847};
    case Shade::generation_3:
      return {0.839, 0.933, 0.949};
    case Shade::generation_4:
      return {0.878, 0.878, 0.965};
    case Shade::generation_5:
      return {0.945, 0.863, 0.937};
  }
  return {1, 1, 1};
}

// Every shade, in the order their fills are drawn.
inline constexpr Shade kShades[] = {
    Shade::none,         Shade::root,         Shade::paternal,
    Shade::maternal,     Shade::repeated,     Shade::generation_0,
    Shade::generation_1, Shade::generation_2, Shade::generation_3,
    Shade::generation_4, Shade::generation_5};

// The outlines' width and the dashes of someone shown twice, in points.
inline constexpr double kOutlineWidth = 0.7;
inline constexpr double kDash[] = {3, 2};

// The radius of a box's rounded corners.
inline constexpr double kCornerRadius = 3;

}  // namespace lin
