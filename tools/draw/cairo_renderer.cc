#include "draw/cairo_renderer.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "draw/pango_text.h"

namespace lin {

namespace {

constexpr double kPosterMargin = 18;
constexpr double kPosterOverlap = 24;
constexpr double kPageMargin = 18;

struct Rgb {
  double r, g, b;
};

Rgb fill_of(Shade shade) {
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

void sector_path(cairo_t* cr, const ChartSector& s) {
  const double cx = s.centre.x, cy = s.centre.y;
  cairo_new_sub_path(cr);
  if (s.end - s.start >= 2 * M_PI - 1e-9) {
    cairo_arc(cr, cx, cy, s.outer, 0, 2 * M_PI);
    if (s.inner > 0) {
      cairo_new_sub_path(cr);
      cairo_arc_negative(cr, cx, cy, s.inner, 2 * M_PI, 0);
    }
    cairo_close_path(cr);
    return;
  }
  // Angles run counter-clockwise on the page, cairo's clockwise.
  cairo_arc_negative(cr, cx, cy, s.outer, -s.start, -s.end);
  if (s.inner > 0) {
    cairo_arc(cr, cx, cy, s.inner, -s.end, -s.start);
  } else {
    cairo_line_to(cr, cx, cy);
  }
  cairo_close_path(cr);
}

void rounded_box(cairo_t* cr, const ChartBox& b) {
  // Rounded as the SVG draws them.
  const double r = 3;
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.x + b.width - r, b.y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, b.x + b.width - r, b.y + b.height - r, r, 0, M_PI / 2);
  cairo_arc(cr, b.x + r, b.y + b.height - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void stroke(cairo_t* cr, bool dashed) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 0.7);
  if (dashed) {
    const double dash[] = {3, 2};
    cairo_set_dash(cr, dash, 2, 0);
  }
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

constexpr Shade kShades[] = {
    Shade::none,         Shade::root,         Shade::paternal,
    Shade::maternal,     Shade::repeated,     Shade::generation_0,
    Shade::generation_1, Shade::generation_2, Shade::generation_3,
    Shade::generation_4, Shade::generation_5};

// Shapes of one kind go out as one path each for their fills and their
// outlines: a PDF of a thousand sectors stays a few drawing operations.
void draw_chart(cairo_t* cr, const ChartLayout& layout, PangoText& text) {
  for (Shade shade : kShades) {
    if (shade == Shade::none) continue;  // the page is white already
    bool any = false;
    cairo_new_path(cr);
    for (const ChartSector& s : layout.sectors) {
      if (s.shade != shade) continue;
      sector_path(cr, s);
      any = true;
    }
    for (const ChartBox& b : layout.boxes) {
      if (b.shade != shade) continue;
      rounded_box(cr, b);
      any = true;
    }
    if (!any) continue;
    const Rgb c = fill_of(shade);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill(cr);
  }
  for (bool dashed : {false, true}) {
    cairo_new_path(cr);
    for (const ChartSector& s : layout.sectors) {
      if (!dashed) sector_path(cr, s);
    }
    for (const ChartBox& b : layout.boxes) {
      if (b.dashed == dashed) rounded_box(cr, b);
    }
    for (const ChartLine& l : layout.lines) {
      if (l.dashed != dashed) continue;
      for (std::size_t k = 0; k < l.points.size(); ++k) {
        if (k == 0) {
          cairo_move_to(cr, l.points[k].x, l.points[k].y);
        } else {
          cairo_line_to(cr, l.points[k].x, l.points[k].y);
        }
      }
    }
    stroke(cr, dashed);
  }
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const ChartText& t : layout.texts) text.draw(cr, t);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data,
                            unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void check(cairo_t* cr, const char* what) {
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    throw RenderError(std::string("cairo cannot draw the ") + what + ": " +
                      cairo_status_to_string(cairo_status(cr)));
  }
}

void poster_marks(cairo_t* cr, PangoText& text, const Paper& paper,
                  const PosterGrid& grid, int row, int column,
                  const FontMetrics& metrics) {
  const double left = kPosterMargin, top = kPosterMargin;
  const double right = paper.width - kPosterMargin;
  const double bottom = paper.height - kPosterMargin;
  cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
  cairo_set_line_width(cr, 0.4);
  const double tick = kPosterMargin - 4;
  auto vertical = [&](double x) {
    cairo_move_to(cr, x, 2);
    cairo_line_to(cr, x, 2 + tick);
    cairo_move_to(cr, x, paper.height - 2 - tick);
    cairo_line_to(cr, x, paper.height - 2);
  };
  auto horizontal = [&](double y) {
    cairo_move_to(cr, 2, y);
    cairo_line_to(cr, 2 + tick, y);
    cairo_move_to(cr, paper.width - 2 - tick, y);
    cairo_line_to(cr, paper.width - 2, y);
  };
  // Where the neighbouring tiles begin and end: lay the next tile over this
  // one with its marks on these.
  if (column > 0) vertical(left + kPosterOverlap);
  if (column + 1 < grid.columns) vertical(right - kPosterOverlap);
  if (row > 0) horizontal(top + kPosterOverlap);
  if (row + 1 < grid.rows) horizontal(bottom - kPosterOverlap);
  cairo_stroke(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  const double dash[] = {1, 2};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);

  ChartText label;
  label.text = "row " + std::to_string(row + 1) + " of " +
               std::to_string(grid.rows) + ", column " +
               std::to_string(column + 1) + " of " +
               std::to_string(grid.columns);
  label.size = 6;
  label.width = text.width_at_one_point(label.text, FontFace::regular) * 6;
  label.origin = {paper.width - kPosterMargin - label.width,
                  paper.height - kPosterMargin + 2 + 6 * metrics.ascent};
  text.draw(cr, label);
}

}  // namespace

PosterGrid poster_grid(const ChartLayout& layout, const Paper& paper) {
  const double step_x = paper.width - 2 * kPosterMargin - kPosterOverlap;
  const double step_y = paper.height - 2 * kPosterMargin - kPosterOverlap;
  PosterGrid grid;
  grid.columns = std::max(
      1, static_cast<int>(std::ceil((layout.width - kPosterOverlap) / step_x)));
  grid.rows = std::max(
      1, static_cast<int>(std::ceil((layout.height - kPosterOverlap) / step_y)));
  return grid;
}

std::string chart_pdf(const ChartLayout& layout, const PageSetup& setup,
                      PangoText& text) {
  std::string bytes;
  Paper page = setup.paper;
  double scale = 1;
  double dx = 0, dy = 0;
  if (page.width <= 0 || page.height <= 0) {
    page = {layout.width, layout.height};
  } else if (!setup.poster) {
    // The sheet turned the way the chart fits best, the chart scaled down
    // to it (never up) and centred.
    auto fit = [&](const Paper& p) {
      return std::min((p.width - 2 * kPageMargin) / layout.width,
                      (p.height - 2 * kPageMargin) / layout.height);
    };
    const Paper turned = {page.height, page.width};
    if (fit(turned) > fit(page)) page = turned;
    scale = std::min(1.0, fit(page));
    dx = (page.width - layout.width * scale) / 2;
    dy = (page.height - layout.height * scale) / 2;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      append_bytes, &bytes, page.width, page.height);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                 layout.title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR,
                                 "lineacle-draw");
  // An empty date leaves the creation date out: the same chart gives the
  // same bytes.
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
  cairo_t* cr = cairo_create(surface);
  if (setup.poster) {
    const PosterGrid grid = poster_grid(layout, page);
    const double step_x = page.width - 2 * kPosterMargin - kPosterOverlap;
    const double step_y = page.height - 2 * kPosterMargin - kPosterOverlap;
    for (int row = 0; row < grid.rows; ++row) {
      for (int column = 0; column < grid.columns; ++column) {
        cairo_save(cr);
        cairo_rectangle(cr, kPosterMargin, kPosterMargin,
                        page.width - 2 * kPosterMargin,
                        page.height - 2 * kPosterMargin);
        cairo_clip(cr);
        cairo_translate(cr, kPosterMargin - column * step_x,
                        kPosterMargin - row * step_y);
        draw_chart(cr, layout, text);
        cairo_restore(cr);
        poster_marks(cr, text, page, grid, row, column, layout.metrics);
        cairo_show_page(cr);
      }
    }
  } else {
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, scale, scale);
    draw_chart(cr, layout, text);
    cairo_show_page(cr);
  }
  check(cr, "PDF");
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw RenderError(std::string("cairo cannot write the PDF: ") +
                      cairo_status_to_string(status));
  }
  return bytes;
}

std::string chart_png(const ChartLayout& layout, PangoText& text) {
  double scale = 2;
  scale = std::min(scale, 16000 / std::max(layout.width, layout.height));
  scale = std::min(scale, std::sqrt(24e6 / (layout.width * layout.height)));
  const int w = std::max(1, static_cast<int>(std::ceil(layout.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(layout.height * scale)));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, scale, scale);
  draw_chart(cr, layout, text);
  check(cr, "image");
  cairo_destroy(cr);
  std::string bytes;
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface, append_bytes, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw RenderError(std::string("cairo cannot write the PNG: ") +
                      cairo_status_to_string(status));
  }
  return bytes;
}

}  // namespace lin
