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
  PangoFontDescription* faces[2] = {nullptr, nullptr};
  cairo_font_options_t* options = nullptr;

  ~Pango() {
    for (PangoFontDescription* f : faces) {
      if (f != nullptr) pango_font_description_free(f);
    }
    if (context != nullptr) g_object_unref(context);
    if (map != nullptr) g_object_unref(map);
    if (options != nullptr) cairo_font_options_destroy(options);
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

struct PangoText::Shaped {
  PangoLayout* layout = nullptr;
  double width = 0;     // at one point
  double baseline = 0;  // from the layout's top, at one point
  ~Shaped() {
    if (layout != nullptr) g_object_unref(layout);
  }
};

PangoText::~PangoText() = default;

PangoText::Shaped& PangoText::shaped(std::string_view text, FontFace face) {
  auto& cache = shaped_[static_cast<int>(face)];
  const std::string key(text);
  auto found = cache.find(key);
  if (found != cache.end()) return *found->second;
  auto made = std::make_unique<Shaped>();
  made->layout = pango_layout_new(pango_->context);
  PangoFontDescription* font = pango_->faces[static_cast<int>(face)];
  pango_font_description_set_absolute_size(font, kMeasureSize * PANGO_SCALE);
  pango_layout_set_font_description(made->layout, font);
  pango_layout_set_text(made->layout, text.data(),
                        static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(made->layout, nullptr, &logical);
  made->width = static_cast<double>(logical.width) / PANGO_SCALE / kMeasureSize;
  made->baseline = static_cast<double>(pango_layout_get_baseline(made->layout)) /
                   PANGO_SCALE / kMeasureSize;
  return *cache.emplace(key, std::move(made)).first->second;
}

double PangoText::width_at_one_point(std::string_view text, FontFace face) {
  return shaped(text, face).width;
}

std::vector<double> PangoText::prefix_widths_at_one_point(
    std::string_view text, FontFace face) {
  // The width of each cluster in the order of the text, given to the
  // cluster's first character.
  std::vector<double> at_byte(text.size() + 1, 0);
  PangoLayoutIter* it = pango_layout_get_iter(shaped(text, face).layout);
  do {
    const int index = pango_layout_iter_get_index(it);
    PangoRectangle logical;
    pango_layout_iter_get_cluster_extents(it, nullptr, &logical);
    if (index >= 0 && static_cast<std::size_t>(index) < text.size()) {
      at_byte[index] += static_cast<double>(logical.width) / PANGO_SCALE /
                        kMeasureSize;
    }
  } while (pango_layout_iter_next_cluster(it));
  pango_layout_iter_free(it);
  std::vector<double> widths = {0};
  double sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    sum += at_byte[i];
    const bool last_byte = i + 1 == text.size() ||
                           (static_cast<unsigned char>(text[i + 1]) & 0xC0) != 0x80;
    if (last_byte) widths.push_back(sum);
  }
  return widths;
}

void PangoText::draw(cairo_t* cr, const ChartText& text) {
  const Shaped& s = shaped(text.text, text.face);
  const double drawn = s.width * text.size;
  cairo_save(cr);
  cairo_translate(cr, text.origin.x, text.origin.y);
  cairo_rotate(cr, -text.angle);
  // Never wider than the layout measured it: a cut text may shape a little
  // wider than its parts did.
  const double squeeze =
      drawn > 0 && text.width > 0 && drawn > text.width * 1.001
          ? text.width / drawn
          : 1;
  cairo_scale(cr, squeeze * text.size / kMeasureSize, text.size / kMeasureSize);
  cairo_move_to(cr, 0, -s.baseline * kMeasureSize);
  pango_cairo_show_layout(cr, s.layout);
  cairo_restore(cr);
}

}  // namespace lin
