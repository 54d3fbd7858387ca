#include "draw/pango_shaper.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-font.h>

#include <stdexcept>

namespace lin {

namespace {

// Texts are shaped at this size and scaled: in Pango's units, a size of one
// point would round the glyphs' positions too coarsely.
constexpr double kShapeSize = 100;

const char* family_of(FontFace face) {
  return face == FontFace::bold ? "DejaVu Sans Bold" : "DejaVu Sans";
}

double ems(int pango_units) {
  return static_cast<double>(pango_units) / PANGO_SCALE / kShapeSize;
}

FontFile file_of(PangoFont* font) {
  FontFile file;
  if (font == nullptr || !PANGO_IS_FC_FONT(font)) return file;
  FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
  FcChar8* path = nullptr;
  if (FcPatternGetString(pattern, FC_FILE, 0, &path) == FcResultMatch &&
      path != nullptr) {
    file.path = reinterpret_cast<const char*>(path);
  }
  int index = 0;
  if (FcPatternGetInteger(pattern, FC_INDEX, 0, &index) == FcResultMatch) {
    file.index = index;
  }
  return file;
}

}  // namespace

struct PangoShaper::Pango {
  PangoFontMap* map = nullptr;
  PangoContext* context = nullptr;
  PangoFontDescription* faces[2] = {nullptr, nullptr};

  ~Pango() {
    for (PangoFontDescription* f : faces) {
      if (f != nullptr) pango_font_description_free(f);
    }
    if (context != nullptr) g_object_unref(context);
    if (map != nullptr) g_object_unref(map);
  }
};

PangoShaper::PangoShaper() : pango_(std::make_unique<Pango>()) {
  Pango& p = *pango_;
  p.map = pango_cairo_font_map_new();
  if (p.map == nullptr) throw std::runtime_error("no fonts can be set up");
  p.context = pango_font_map_create_context(p.map);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(p.context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(p.context, FALSE);
  for (FontFace face : {FontFace::regular, FontFace::bold}) {
    PangoFontDescription* d = pango_font_description_from_string(family_of(face));
    pango_font_description_set_absolute_size(d, kShapeSize * PANGO_SCALE);
    p.faces[static_cast<int>(face)] = d;
  }
}

PangoShaper::~PangoShaper() = default;

PangoShaped PangoShaper::shape(const std::string& text, FontFace face) {
  PangoShaped shaped;
  const int length = static_cast<int>(text.size());
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(
      attributes, pango_attr_font_desc_new(pango_->faces[static_cast<int>(face)]));
  GList* items = pango_itemize(pango_->context, text.data(), 0, length,
                               attributes, nullptr);
  pango_attr_list_unref(attributes);

  // The width of each character, by the byte it begins at.
  std::vector<double> at_byte(text.size() + 1, 0);
  std::vector<bool> starts(text.size() + 1, false);
  GList* visual = pango_reorder_items(items);
  for (GList* l = visual; l != nullptr; l = l->next) {
    PangoItem* item = static_cast<PangoItem*>(l->data);
    PangoGlyphString* g = pango_glyph_string_new();
    pango_shape_full(text.data() + item->offset, item->length, text.data(),
                     length, &item->analysis, g);
    PangoRun run;
    run.font = file_of(item->analysis.font);
    for (int k = 0; k < g->num_glyphs; ++k) {
      const PangoGlyphInfo& info = g->glyphs[k];
      ShapedGlyph glyph;
      if (info.glyph == PANGO_GLYPH_EMPTY) {
        glyph.id = kNoGlyph;
      } else if ((info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) {
        glyph.id = 0;
      } else {
        glyph.id = info.glyph;
      }
      glyph.advance = ems(info.geometry.width);
      glyph.x_offset = ems(info.geometry.x_offset);
      glyph.y_offset = -ems(info.geometry.y_offset);
      glyph.cluster = static_cast<std::size_t>(item->offset + g->log_clusters[k]);
      shaped.width += glyph.advance;
      run.glyphs.push_back(glyph);
    }
    std::vector<int> widths(item->num_chars);
    pango_glyph_string_get_logical_widths(g, text.data() + item->offset,
                                          item->length, item->analysis.level,
                                          widths.data());
    const char* p = text.data() + item->offset;
    for (int c = 0; c < item->num_chars; ++c) {
      const std::size_t byte = static_cast<std::size_t>(p - text.data());
      at_byte[byte] = ems(widths[c]);
      starts[byte] = true;
      p = g_utf8_next_char(p);
    }
    pango_glyph_string_free(g);
    // A font Pango could not name a file of has nothing to embed: its
    // glyphs are shown as the missing glyph of the chart's font.
    if (run.font.path.empty()) {
      for (ShapedGlyph& glyph : run.glyphs) glyph.id = 0;
    }
    shaped.runs.push_back(std::move(run));
  }
  g_list_free(visual);
  g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (starts[i]) shaped.character_widths.push_back(at_byte[i]);
  }
  return shaped;
}

}  // namespace lin
