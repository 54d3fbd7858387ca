#include "draw/chart_png.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "draw/chart_colours.h"
#include "draw/text_shaper.h"

namespace lin {

namespace {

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
  const double r = kCornerRadius;
  cairo_new_sub_path(cr);
  cairo_arc(cr, b.x + b.width - r, b.y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, b.x + b.width - r, b.y + b.height - r, r, 0, M_PI / 2);
  cairo_arc(cr, b.x + r, b.y + b.height - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

void stroke(cairo_t* cr, bool dashed) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, kOutlineWidth);
  if (dashed) cairo_set_dash(cr, kDash, 2, 0);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

// The shaper's fonts as cairo faces, made when first drawn with.
class CairoFaces {
 public:
  explicit CairoFaces(const std::vector<TextFont>& fonts)
      : fonts_(fonts), faces_(fonts.size(), nullptr) {}
  ~CairoFaces() {
    for (cairo_font_face_t* f : faces_) {
      if (f != nullptr) cairo_font_face_destroy(f);
    }
  }
  CairoFaces(const CairoFaces&) = delete;
  CairoFaces& operator=(const CairoFaces&) = delete;

  cairo_font_face_t* face(int font) {
    if (faces_[font] == nullptr) {
      FcPattern* p = FcPatternCreate();
      FcPatternAddString(p, FC_FILE, reinterpret_cast<const FcChar8*>(
                                         fonts_[font].path.c_str()));
      FcPatternAddInteger(p, FC_INDEX, fonts_[font].index);
      faces_[font] = cairo_ft_font_face_create_for_pattern(p);
      FcPatternDestroy(p);
    }
    return faces_[font];
  }

 private:
  const std::vector<TextFont>& fonts_;
  std::vector<cairo_font_face_t*> faces_;
};

// T from its shaped glyphs, held to the width it was measured at.
void draw_text(cairo_t* cr, TextShaper& shaper, CairoFaces& faces,
               const ChartText& t) {
  const ShapedText& s = shaper.shaped(t.text, t.face);
  const double drawn = s.width * t.size;
  // Never wider than the layout measured it: a cut text may shape a little
  // wider than its parts did.
  const double squeeze =
      drawn > 0 && t.width > 0 && drawn > t.width * 1.001 ? t.width / drawn : 1;
  cairo_save(cr);
  cairo_translate(cr, t.origin.x, t.origin.y);
  cairo_rotate(cr, -t.angle);
  cairo_scale(cr, squeeze, 1);
  cairo_set_font_size(cr, t.size);
  double x = 0;
  std::vector<cairo_glyph_t> glyphs;
  for (const GlyphRun& run : s.runs) {
    glyphs.clear();
    for (const ShapedGlyph& g : run.glyphs) {
      if (g.id != kNoGlyph) {
        glyphs.push_back({g.id, (x + g.x_offset) * t.size, -g.y_offset * t.size});
      }
      x += g.advance;
    }
    cairo_set_font_face(cr, faces.face(run.font));
    cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  cairo_restore(cr);
}

// Shapes of one kind go out as one path each for their fills and their
// outlines.
void draw_chart(cairo_t* cr, const ChartLayout& layout, TextShaper& text) {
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
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr, options);
  cairo_font_options_destroy(options);
  CairoFaces faces(text.fonts());
  for (const ChartText& t : layout.texts) draw_text(cr, text, faces, t);
  // The faces go before the image: cairo may keep fonts of its own.
  cairo_set_font_face(cr, nullptr);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data,
                            unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string chart_png(const ChartLayout& layout, TextShaper& text) {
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
  const cairo_status_t drawn = cairo_status(cr);
  cairo_destroy(cr);
  if (drawn != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    throw std::runtime_error(std::string("cairo cannot draw the image: ") +
                             cairo_status_to_string(drawn));
  }
  std::string bytes;
  const cairo_status_t status =
      cairo_surface_write_to_png_stream(surface, append_bytes, &bytes);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo cannot write the PNG: ") +
                             cairo_status_to_string(status));
  }
  return bytes;
}

}  // namespace lin
