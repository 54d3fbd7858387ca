#include "draw/pango_text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <stdexcept>

#include "console/utf8.h"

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

// A text shaped as one line: its items (runs of one font and direction) in
// the order they are shown, each with its glyphs. Without a PangoLayout:
// a chart's texts are single lines, and line breaking would cost as much as
// the shaping.
struct PangoText::Shaped {
  std::string text;  // valid UTF-8
  GList* items = nullptr;  // in logical order, owned
  std::vector<PangoItem*> shown;  // in visual order
  std::vector<PangoGlyphString*> glyphs;  // by shown item
  double width = 0;  // at one point
  ~Shaped() {
    for (PangoGlyphString* g : glyphs) pango_glyph_string_free(g);
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
  }
};

PangoText::~PangoText() = default;

PangoText::Shaped& PangoText::shaped(std::string_view text, FontFace face) {
  auto& cache = shaped_[static_cast<int>(face)];
  const std::string key(text);
  auto found = cache.find(key);
  if (found != cache.end()) return *found->second;
  auto made = std::make_unique<Shaped>();
  if (g_utf8_validate(key.data(), static_cast<gssize>(key.size()), nullptr)) {
    made->text = key;
  } else {
    gchar* valid = g_utf8_make_valid(key.data(), static_cast<gssize>(key.size()));
    made->text = valid;
    g_free(valid);
  }
  const std::string& t = made->text;
  PangoFontDescription* font = pango_->faces[static_cast<int>(face)];
  pango_font_description_set_absolute_size(font, kMeasureSize * PANGO_SCALE);
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_font_desc_new(font));
  made->items = pango_itemize(pango_->context, t.data(), 0,
                              static_cast<int>(t.size()), attributes, nullptr);
  pango_attr_list_unref(attributes);
  GList* visual = pango_reorder_items(made->items);
  for (GList* l = visual; l != nullptr; l = l->next) {
    PangoItem* item = static_cast<PangoItem*>(l->data);
    PangoGlyphString* g = pango_glyph_string_new();
    pango_shape_full(t.data() + item->offset, item->length, t.data(),
                     static_cast<int>(t.size()), &item->analysis, g);
    made->width += static_cast<double>(pango_glyph_string_get_width(g)) /
                   PANGO_SCALE / kMeasureSize;
    made->shown.push_back(item);
    made->glyphs.push_back(g);
  }
  g_list_free(visual);
  return *cache.emplace(key, std::move(made)).first->second;
}

double PangoText::width_at_one_point(std::string_view text, FontFace face) {
  return shaped(text, face).width;
}

std::vector<double> PangoText::prefix_widths_at_one_point(
    std::string_view text, FontFace face) {
  const Shaped& shaped_text = shaped(text, face);
  const std::string& t = shaped_text.text;
  // The width of each character, in the order of the text.
  std::vector<double> at_byte(t.size() + 1, 0);
  for (std::size_t k = 0; k < shaped_text.shown.size(); ++k) {
    const PangoItem* item = shaped_text.shown[k];
    const int characters = item->num_chars;
    std::vector<int> widths(characters);
    pango_glyph_string_get_logical_widths(
        shaped_text.glyphs[k], t.data() + item->offset, item->length,
        item->analysis.level, widths.data());
    const char* p = t.data() + item->offset;
    for (int c = 0; c < characters; ++c) {
      at_byte[p - t.data()] =
          static_cast<double>(widths[c]) / PANGO_SCALE / kMeasureSize;
      p = g_utf8_next_char(p);
    }
  }
  std::vector<double> widths = {0};
  double sum = 0;
  // A text made valid has other bytes than TEXT: the cut is then where the
  // valid text's characters end, which never goes past TEXT's end.
  for (std::size_t i = 0; i < t.size(); ++i) {
    sum += at_byte[i];
    const bool last_byte = i + 1 == t.size() || !is_utf8_continuation(t[i + 1]);
    if (last_byte) widths.push_back(sum);
  }
  // As many entries as TEXT has characters, plus one.
  widths.resize(utf8_character_count(text) + 1, sum);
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
  double x = 0;
  for (std::size_t k = 0; k < s.shown.size(); ++k) {
    cairo_move_to(cr, x, 0);
    pango_cairo_show_glyph_string(cr, s.shown[k]->analysis.font, s.glyphs[k]);
    x += static_cast<double>(pango_glyph_string_get_width(s.glyphs[k])) /
         PANGO_SCALE;
  }
  cairo_restore(cr);
}

}  // namespace lin
