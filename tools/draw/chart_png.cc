#include "draw/chart_png.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "draw/chart_colours.h"
#include "draw/drawing_libraries.h"
#include "draw/text_shaper.h"

namespace lin {

namespace {

void sector_path(cairo_t* cr, const ChartSector& s) {
  const DrawingLibraries& d = drawing_libraries();
  const double cx = s.centre.x, cy = s.centre.y;
  d.cairo_new_sub_path(cr);
  if (s.end - s.start >= 2 * M_PI - 1e-9) {
    d.cairo_arc(cr, cx, cy, s.outer, 0, 2 * M_PI);
    if (s.inner > 0) {
      d.cairo_new_sub_path(cr);
      d.cairo_arc_negative(cr, cx, cy, s.inner, 2 * M_PI, 0);
    }
    d.cairo_close_path(cr);
    return;
  }
  // Angles run counter-clockwise on the page, cairo's clockwise.
  d.cairo_arc_negative(cr, cx, cy, s.outer, -s.start, -s.end);
  if (s.inner > 0) {
    d.cairo_arc(cr, cx, cy, s.inner, -s.end, -s.start);
  } else {
    d.cairo_line_to(cr, cx, cy);
  }
  d.cairo_close_path(cr);
}

void rounded_box(cairo_t* cr, const ChartBox& b) {
  const DrawingLibraries& d = drawing_libraries();
  const double r = kCornerRadius;
  d.cairo_new_sub_path(cr);
  d.cairo_arc(cr, b.x + b.width - r, b.y + r, r, -M_PI / 2, 0);
  d.cairo_arc(cr, b.x + b.width - r, b.y + b.height - r, r, 0, M_PI / 2);
  d.cairo_arc(cr, b.x + r, b.y + b.height - r, r, M_PI / 2, M_PI);
  d.cairo_arc(cr, b.x + r, b.y + r, r, M_PI, 3 * M_PI / 2);
  d.cairo_close_path(cr);
}

void stroke(cairo_t* cr, bool dashed) {
  const DrawingLibraries& d = drawing_libraries();
  d.cairo_set_source_rgb(cr, 0, 0, 0);
  d.cairo_set_line_width(cr, kOutlineWidth);
  if (dashed) d.cairo_set_dash(cr, kDash, 2, 0);
  d.cairo_stroke(cr);
  d.cairo_set_dash(cr, nullptr, 0, 0);
}

// The shaper's fonts as cairo faces, made when first drawn with.
class CairoFaces {
 public:
  explicit CairoFaces(const std::vector<TextFont>& fonts)
      : fonts_(fonts), faces_(fonts.size(), nullptr) {}
  ~CairoFaces() {
    for (cairo_font_face_t* f : faces_) {
      if (f != nullptr) drawing_libraries().cairo_font_face_destroy(f);
    }
  }
  CairoFaces(const CairoFaces&) = delete;
  CairoFaces& operator=(const CairoFaces&) = delete;

  cairo_font_face_t* face(int font) {
    if (faces_[font] == nullptr) {
      FcPattern* p = FcPatternCreate();
      FcPatternAddString(
          p, FC_FILE,
          reinterpret_cast<const FcChar8*>(fonts_[font].path.c_str()));
      FcPatternAddInteger(p, FC_INDEX, fonts_[font].index);
      faces_[font] =
          drawing_libraries().cairo_ft_font_face_create_for_pattern(p);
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
  const DrawingLibraries& d = drawing_libraries();
  const ShapedText& s = shaper.shaped(t.text, t.face);
  const double drawn = s.width * t.size;
  // Never wider than the layout measured it: a cut text may shape a little
  // wider than its parts did.
  const double squeeze =
      drawn > 0 && t.width > 0 && drawn > t.width * 1.001 ? t.width / drawn : 1;
  d.cairo_save(cr);
  d.cairo_translate(cr, t.origin.x, t.origin.y);
  d.cairo_rotate(cr, -t.angle);
  d.cairo_scale(cr, squeeze, 1);
  d.cairo_set_font_size(cr, t.size);
  double x = 0;
  std::vector<cairo_glyph_t> glyphs;
  for (const GlyphRun& run : s.runs) {
    glyphs.clear();
    for (const ShapedGlyph& g : run.glyphs) {
      if (g.id != kNoGlyph) {
        glyphs.push_back(
            {g.id, (x + g.x_offset) * t.size, -g.y_offset * t.size});
      }
      x += g.advance;
    }
    d.cairo_set_font_face(cr, faces.face(run.font));
    d.cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  d.cairo_restore(cr);
}

// Shapes of one kind go out as one path each for their fills and their
// outlines.
void draw_chart(cairo_t* cr, const ChartLayout& layout, TextShaper& text) {
  const DrawingLibraries& d = drawing_libraries();
  for (Shade shade : kShades) {
    if (shade == Shade::none) continue;  // the page is white already
    bool any = false;
    d.cairo_new_path(cr);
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
    d.cairo_set_source_rgb(cr, c.r, c.g, c.b);
    d.cairo_fill(cr);
  }
  for (bool dashed : {false, true}) {
    d.cairo_new_path(cr);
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
          d.cairo_move_to(cr, l.points[k].x, l.points[k].y);
        } else {
          d.cairo_line_to(cr, l.points[k].x, l.points[k].y);
        }
      }
    }
    stroke(cr, dashed);
  }
  d.cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_font_options_t* options = d.cairo_font_options_create();
  d.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  d.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  d.cairo_set_font_options(cr, options);
  d.cairo_font_options_destroy(options);
  CairoFaces faces(text.fonts());
  for (const ChartText& t : layout.texts) draw_text(cr, text, faces, t);
  // The faces go before the image: cairo may keep fonts of its own.
  d.cairo_set_font_face(cr, nullptr);
}

cairo_status_t append_bytes(void* closure, const unsigned char* data,
                            unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string chart_png(const ChartLayout& layout, TextShaper& text) {
  const DrawingLibraries& d = drawing_libraries();
  double scale = 2;
  scale = std::min(scale, 16000 / std::max(layout.width, layout.height));
  scale = std::min(scale, std::sqrt(24e6 / (layout.width * layout.height)));
  const int w = std::max(1, static_cast<int>(std::ceil(layout.width * scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(layout.height * scale)));
  cairo_surface_t* surface =
      d.cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = d.cairo_create(surface);
  d.cairo_set_source_rgb(cr, 1, 1, 1);
  d.cairo_paint(cr);
  d.cairo_scale(cr, scale, scale);
  draw_chart(cr, layout, text);
  const cairo_status_t drawn = d.cairo_status(cr);
  d.cairo_destroy(cr);
  if (drawn != CAIRO_STATUS_SUCCESS) {
    d.cairo_surface_destroy(surface);
    throw std::runtime_error(std::string("cairo cannot draw the image: ") +
                             d.cairo_status_to_string(drawn));
  }
  std::string bytes;
  const cairo_status_t status =
      d.cairo_surface_write_to_png_stream(surface, append_bytes, &bytes);
  d.cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw std::runtime_error(std::string("cairo cannot write the PNG: ") +
                             d.cairo_status_to_string(status));
  }
  return bytes;
}

}  // namespace lin
