#include "draw/pango_shaper.h"

#include <fontconfig/fontconfig.h>

#include <stdexcept>

#include "console/utf8.h"
#include "draw/drawing_libraries.h"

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

FontFile file_of(const DrawingLibraries& d, PangoFont* font) {
  FontFile file;
  if (font == nullptr ||
      !d.g_type_check_instance_is_a(reinterpret_cast<GTypeInstance*>(font),
                                    d.pango_fc_font_get_type())) {
    return file;
  }
  FcPattern* pattern =
      d.pango_fc_font_get_pattern(reinterpret_cast<PangoFcFont*>(font));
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
    const DrawingLibraries& d = drawing_libraries();
    for (PangoFontDescription* f : faces) {
      if (f != nullptr) d.pango_font_description_free(f);
    }
    if (context != nullptr) d.g_object_unref(context);
    if (map != nullptr) d.g_object_unref(map);
  }
};

PangoShaper::PangoShaper() {
  const DrawingLibraries& d = drawing_libraries();
  pango_ = std::make_unique<Pango>();
  Pango& p = *pango_;
  p.map = d.pango_cairo_font_map_new();
  if (p.map == nullptr) throw std::runtime_error("no fonts can be set up");
  p.context = d.pango_font_map_create_context(p.map);
  cairo_font_options_t* options = d.cairo_font_options_create();
  d.cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  d.cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  d.pango_cairo_context_set_font_options(p.context, options);
  d.cairo_font_options_destroy(options);
  d.pango_context_set_round_glyph_positions(p.context, FALSE);
  for (FontFace face : {FontFace::regular, FontFace::bold}) {
    PangoFontDescription* description =
        d.pango_font_description_from_string(family_of(face));
    d.pango_font_description_set_absolute_size(description,
                                               kShapeSize * PANGO_SCALE);
    p.faces[static_cast<int>(face)] = description;
  }
}

PangoShaper::~PangoShaper() = default;

PangoShaped PangoShaper::shape(const std::string& text, FontFace face) {
  PangoShaped shaped;
  const DrawingLibraries& d = drawing_libraries();
  const int length = static_cast<int>(text.size());
  PangoAttrList* attributes = d.pango_attr_list_new();
  d.pango_attr_list_insert(
      attributes,
      d.pango_attr_font_desc_new(pango_->faces[static_cast<int>(face)]));
  GList* items = d.pango_itemize(pango_->context, text.data(), 0, length,
                                 attributes, nullptr);
  d.pango_attr_list_unref(attributes);

  // The width of each character, by the byte it begins at.
  std::vector<double> at_byte(text.size() + 1, 0);
  std::vector<bool> starts(text.size() + 1, false);
  GList* visual = d.pango_reorder_items(items);
  for (GList* l = visual; l != nullptr; l = l->next) {
    PangoItem* item = static_cast<PangoItem*>(l->data);
    PangoGlyphString* g = d.pango_glyph_string_new();
    d.pango_shape_full(text.data() + item->offset, item->length, text.data(),
                       length, &item->analysis, g);
    PangoRun run;
    run.font = file_of(d, item->analysis.font);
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
      glyph.cluster =
          static_cast<std::size_t>(item->offset + g->log_clusters[k]);
      shaped.width += glyph.advance;
      run.glyphs.push_back(glyph);
    }
    std::vector<int> widths(item->num_chars);
    d.pango_glyph_string_get_logical_widths(g, text.data() + item->offset,
                                            item->length, item->analysis.level,
                                            widths.data());
    std::size_t byte = static_cast<std::size_t>(item->offset);
    for (int c = 0; c < item->num_chars; ++c) {
      at_byte[byte] = ems(widths[c]);
      starts[byte] = true;
      next_utf8(text, &byte);
    }
    d.pango_glyph_string_free(g);
    // A font Pango could not name a file of has nothing to embed: its
    // glyphs are shown as the missing glyph of the chart's font.
    if (run.font.path.empty()) {
      for (ShapedGlyph& glyph : run.glyphs) glyph.id = 0;
    }
    shaped.runs.push_back(std::move(run));
  }
  d.g_list_free(visual);
  d.g_list_free_full(items,
                     reinterpret_cast<GDestroyNotify>(d.pango_item_free));
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (starts[i]) shaped.character_widths.push_back(at_byte[i]);
  }
  return shaped;
}

}  // namespace lin
