#include "draw/text_shaper.h"

#include <hb-ot.h>
#include <hb.h>

#include <stdexcept>

#include "console/utf8.h"
#include "draw/pango_shaper.h"

namespace lin {

namespace {

// Characters Pango treats in its own way, hiding them or letting them
// steer the order of the text: format characters such as the soft hyphen,
// the joiners and the marks of direction, and variation selectors.
bool handled_by_pango(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C ||
         (c >= 0x115F && c <= 0x1160) || (c >= 0x17B4 && c <= 0x17B5) ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x206F) ||
         c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF ||
         c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFFB) ||
         (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

bool no_script(hb_script_t s) {
  return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED ||
         s == HB_SCRIPT_UNKNOWN;
}

// The width of each character of TEXT from GLYPHS (left to right, their
// clusters rising): a cluster's width shared evenly among its characters.
std::vector<double> character_widths(const std::string& text,
                                     const std::vector<ShapedGlyph>& glyphs) {
  std::vector<double> widths;
  std::size_t g = 0;
  while (g < glyphs.size()) {
    const std::size_t cluster = glyphs[g].cluster;
    double width = 0;
    while (g < glyphs.size() && glyphs[g].cluster == cluster) {
      width += glyphs[g].advance;
      ++g;
    }
    const std::size_t end = g < glyphs.size() ? glyphs[g].cluster : text.size();
    std::size_t characters = 0;
    for (std::size_t i = cluster; i < end; next_utf8(text, &i)) ++characters;
    for (std::size_t k = 0; k < characters; ++k) {
      widths.push_back(width / static_cast<double>(characters));
    }
  }
  return widths;
}

}  // namespace

TextShaper::TextShaper() : files_(find_chart_fonts()) {
  try {
    for (FontFace face : {FontFace::regular, FontFace::bold}) {
      const FontFile& file = files_.of(face);
      const int f = static_cast<int>(face);
      chart_font_index_[f] = font_of(file.path, file.index);
      chart_fonts_[f] = hb_font_create(fonts_[chart_font_index_[f]].face);
    }
    hb_font_extents_t extents;
    if (!hb_font_get_h_extents(chart_fonts_[0], &extents)) {
      throw std::runtime_error("the font " + files_.regular.path +
                               " has no metrics");
    }
    const double em = fonts_[chart_font_index_[0]].units_per_em;
    metrics_.ascent = extents.ascender / em;
    metrics_.descent = -extents.descender / em;
    buffer_ = hb_buffer_create();
  } catch (...) {
    release();
    throw;
  }
}

TextShaper::~TextShaper() { release(); }

void TextShaper::release() {
  if (buffer_ != nullptr) hb_buffer_destroy(buffer_);
  buffer_ = nullptr;
  for (hb_font_t*& f : chart_fonts_) {
    if (f != nullptr) hb_font_destroy(f);
    f = nullptr;
  }
  for (TextFont& f : fonts_) hb_face_destroy(f.face);
  fonts_.clear();
}

int TextShaper::font_of(const std::string& path, int index) {
  for (std::size_t k = 0; k < fonts_.size(); ++k) {
    if (fonts_[k].path == path && fonts_[k].index == index) {
      return static_cast<int>(k);
    }
  }
  hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (blob == nullptr) {
    throw std::runtime_error("the font " + path + " cannot be read");
  }
  hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
  hb_blob_destroy(blob);
  if (hb_face_get_glyph_count(face) == 0) {
    hb_face_destroy(face);
    throw std::runtime_error("the font " + path + " holds no glyphs");
  }
  fonts_.push_back({path, index, face, hb_face_get_upem(face)});
  return static_cast<int>(fonts_.size()) - 1;
}

bool TextShaper::covers(FontFace face, char32_t c) {
  hb_font_t* font = chart_fonts_[static_cast<int>(face)];
  hb_codepoint_t glyph = 0;
  if (c >= 0x10000) return hb_font_get_nominal_glyph(font, c, &glyph);
  std::vector<unsigned char>& known = covered_[static_cast<int>(face)];
  if (known.empty()) known.assign(0x10000, 0);
  if (known[c] == 0)
    known[c] = hb_font_get_nominal_glyph(font, c, &glyph) ? 1 : 2;
  return known[c] == 1;
}

bool TextShaper::shape_alone(const std::string& text, FontFace face,
                             ShapedText& out) {
  hb_font_t* font = chart_fonts_[static_cast<int>(face)];
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  hb_script_t script = HB_SCRIPT_COMMON;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = next_utf8(text, &i);
    if (handled_by_pango(code) || !covers(face, code)) return false;
    const hb_script_t s = hb_unicode_script(unicode, code);
    if (no_script(s)) continue;
    if (hb_script_get_horizontal_direction(s) != HB_DIRECTION_LTR) return false;
    if (script == HB_SCRIPT_COMMON) {
      script = s;
    } else if (s != script) {
      return false;
    }
  }
  hb_buffer_t* buffer = buffer_;
  hb_buffer_clear_contents(buffer);
  hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                     static_cast<int>(text.size()));
  hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, script);
  hb_buffer_set_language(buffer, hb_language_get_default());
  hb_shape(font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* position =
      hb_buffer_get_glyph_positions(buffer, &count);
  const int font_index = chart_font_index_[static_cast<int>(face)];
  const double em = fonts_[font_index].units_per_em;
  GlyphRun run;
  run.font = font_index;
  run.glyphs.reserve(count);
  for (unsigned k = 0; k < count; ++k) {
    ShapedGlyph g;
    g.id = info[k].codepoint;
    g.advance = position[k].x_advance / em;
    g.x_offset = position[k].x_offset / em;
    g.y_offset = position[k].y_offset / em;
    g.cluster = info[k].cluster;
    out.width += g.advance;
    run.glyphs.push_back(g);
  }
  out.character_widths = character_widths(text, run.glyphs);
  out.runs.push_back(std::move(run));
  return true;
}

const ShapedText& TextShaper::shaped(std::string_view text, FontFace face) {
  Cache& cache = cache_[static_cast<int>(face)];
  const auto found = cache.find(text);
  if (found != cache.end()) return found->second;
  ShapedText made;
  made.text = valid_utf8(text);
  if (!shape_alone(made.text, face, made)) {
    if (pango_ == nullptr) pango_ = std::make_unique<PangoShaper>();
    PangoShaped p = pango_->shape(made.text, face);
    for (PangoRun& r : p.runs) {
      // A run Pango could not name a font file for is shown in the chart's
      // font (as missing glyphs).
      const int font = r.font.path.empty()
                           ? chart_font_index_[static_cast<int>(face)]
                           : font_of(r.font.path, r.font.index);
      made.runs.push_back({font, std::move(r.glyphs)});
    }
    made.width = p.width;
    made.character_widths = std::move(p.character_widths);
  }
  return cache.emplace(std::string(text), std::move(made)).first->second;
}

double TextShaper::width_at_one_point(std::string_view text, FontFace face) {
  return shaped(text, face).width;
}

std::vector<double> TextShaper::prefix_widths_at_one_point(
    std::string_view text, FontFace face) {
  const ShapedText& s = shaped(text, face);
  std::vector<double> widths = {0};
  widths.reserve(s.character_widths.size() + 1);
  double sum = 0;
  for (double w : s.character_widths) {
    sum += w;
    widths.push_back(sum);
  }
  // As many entries as TEXT has characters, counted as fit_text counts
  // them, plus one: a text that was not valid UTF-8 may count otherwise.
  widths.resize(utf8_character_count(text) + 1, sum);
  return widths;
}

}  // namespace lin
