#include "draw/pango_text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <stdexcept>

namespace lin {

namespace {

// Sizes are measured here and scaled: one size for all measurements keeps
// the widths exact in proportion.
constexpr double kMeasureSize = 100;

const char* family_of(FontFace face) {
  return face == FontFace::bold ? "DejaVu Sans Bold" : "DejaVu Sans";
}

}  // namespace

struct PangoText::Pango {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  PangoLayout* layout = nullptr;
  PangoFontDescription* faces[2] = {nullptr, nullptr};
  cairo_font_options_t* options = nullptr;

  ~Pango() {
    for (PangoFontDescription* f : faces) {
      if (f != nullptr) pango_font_description_free(f);
    }
    if (layout != nullptr) g_object_unref(layout);
    if (context != nullptr) g_object_unref(context);
    if (map != nullptr) g_object_unref(map);
    if (options != nullptr) cairo_font_options_destroy(options);
  }

  void set_text(std::string_view text, FontFace face, double size) {
    pango_font_description_set_absolute_size(
        faces[static_cast<int>(face)], size * PANGO_SCALE);
    pango_layout_set_font_description(layout, faces[static_cast<int>(face)]);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  }
};

PangoText::PangoText() : pango_(std::make_unique<Pango>()) {
  Pango& p = *pango_;
  p.map = pango_cairo_font_map_new();
  if (p.map == nullptr) throw std::runtime_error("no fonts can be set up");
  p.context = pango_font_map_create_context(p.map);
  p.options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(p.options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(p.options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(p.context, p.options);
  pango_context_set_round_glyph_positions(p.context, FALSE);
  p.layout = pango_layout_new(p.context);
  for (FontFace face : {FontFace::regular, FontFace::bold}) {
    p.faces[static_cast<int>(face)] =
        pango_font_description_from_string(family_of(face));
  }
  pango_font_description_set_absolute_size(p.faces[0],
                                           kMeasureSize * PANGO_SCALE);
  PangoFontMetrics* m = pango_context_get_metrics(
      p.context, p.faces[0], pango_language_from_string("en"));
  if (m == nullptr) throw std::runtime_error("the font has no metrics");
  const double size = kMeasureSize * PANGO_SCALE;
  metrics_.ascent = pango_font_metrics_get_ascent(m) / size;
  metrics_.descent = pango_font_metrics_get_descent(m) / size;
  pango_font_metrics_unref(m);
}

PangoText::~PangoText() = default;

double PangoText::width_at_one_point(std::string_view text, FontFace face) {
  auto& cache = widths_[static_cast<int>(face)];
  const std::string key(text);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  pango_->set_text(text, face, kMeasureSize);
  PangoRectangle logical;
  pango_layout_get_extents(pango_->layout, nullptr, &logical);
  const double width =
      static_cast<double>(logical.width) / PANGO_SCALE / kMeasureSize;
  cache.emplace(key, width);
  return width;
}

void PangoText::draw(cairo_t* cr, const ChartText& text) {
  Pango& p = *pango_;
  p.set_text(text.text, text.face, text.size);
  PangoRectangle logical;
  pango_layout_get_extents(p.layout, nullptr, &logical);
  const double drawn = static_cast<double>(logical.width) / PANGO_SCALE;
  const double baseline =
      static_cast<double>(pango_layout_get_baseline(p.layout)) / PANGO_SCALE;
  cairo_save(cr);
  cairo_translate(cr, text.origin.x, text.origin.y);
  cairo_rotate(cr, -text.angle);
  if (drawn > 0 && text.width > 0 && drawn > text.width * 1.001) {
    cairo_scale(cr, text.width / drawn, 1);
  }
  cairo_move_to(cr, 0, -baseline);
  pango_cairo_show_layout(cr, p.layout);
  cairo_restore(cr);
}

}  // namespace lin
