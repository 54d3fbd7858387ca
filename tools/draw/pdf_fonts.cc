#include "draw/pdf_fonts.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "draw/cff_charset.h"
#include "draw/decimal_text.h"
#include "draw/pdf_file.h"

namespace lin {

namespace {

// The tables a PDF reader takes a TrueType font from, and the CFF outlines
// of an OpenType font, which are embedded alone. The subset is made
// from a face that shows it only these: HarfBuzz's subsetter otherwise
// walks the whole character map and the layout tables (a tenth of a fan
// chart's time for the two faces) to keep what the PDF never reads.
constexpr hb_tag_t kKeptTables[] = {
    HB_TAG('g', 'l', 'y', 'f'), HB_TAG('l', 'o', 'c', 'a'),
    HB_TAG('h', 'e', 'a', 'd'), HB_TAG('h', 'h', 'e', 'a'),
    HB_TAG('h', 'm', 't', 'x'), HB_TAG('m', 'a', 'x', 'p'),
    HB_TAG('n', 'a', 'm', 'e'), HB_TAG('p', 'o', 's', 't'),
    HB_TAG('C', 'F', 'F', ' '),
};

constexpr hb_tag_t kCffTable = HB_TAG('C', 'F', 'F', ' ');

hb_blob_t* kept_table(hb_face_t*, hb_tag_t tag, void* font) {
  for (hb_tag_t kept : kKeptTables) {
    if (tag == kept) {
      return hb_face_reference_table(static_cast<hb_face_t*>(font), tag);
    }
  }
  return hb_blob_get_empty();
}

// The font's PostScript name, with what a PDF name may not hold left out.
std::string postscript_name(hb_face_t* face) {
  char buffer[128];
  unsigned size = sizeof buffer;
  const unsigned length = hb_ot_name_get_utf8(
      face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer);
  std::string name;
  for (unsigned k = 0; k < length && k < sizeof buffer; ++k) {
    const char c = buffer[k];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.') {
      name += c;
    }
  }
  return name.empty() ? "Font" : name;
}

// The six capitals a subset's name begins with, from the glyphs it holds:
// the same glyphs give the same name.
std::string subset_tag(const std::vector<unsigned>& glyphs, int font) {
  std::uint32_t hash = 2166136261u ^ static_cast<std::uint32_t>(font);
  for (unsigned glyph : glyphs) hash = (hash ^ glyph) * 16777619u;
  std::string tag;
  for (int k = 0; k < 6; ++k) {
    tag += static_cast<char>('A' + hash % 26);
    hash /= 26;
  }
  return tag;
}

struct HeadBox {
  int x_min = 0, y_min = 0, x_max = 0, y_max = 0;
};

HeadBox font_box(hb_face_t* face) {
  HeadBox box;
  hb_blob_t* head = hb_face_reference_table(face, HB_TAG('h', 'e', 'a', 'd'));
  unsigned length = 0;
  const char* data = hb_blob_get_data(head, &length);
  auto at = [&](unsigned offset) {
    return static_cast<std::int16_t>(
        (static_cast<unsigned char>(data[offset]) << 8) |
        static_cast<unsigned char>(data[offset + 1]));
  };
  if (data != nullptr && length >= 44) {
    box = {at(36), at(38), at(40), at(42)};
  }
  hb_blob_destroy(head);
  return box;
}

// ENTRIES: each glyph's code in the subset and its characters in UTF-16.
std::string to_unicode_cmap(
    std::vector<std::pair<unsigned, std::string>> entries) {
  std::sort(entries.begin(), entries.end());
  std::string cmap =
      "/CIDInit /ProcSet findresource begin\n"
      "12 dict begin\n"
      "begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> "
      "def\n"
      "/CMapName /Adobe-Identity-UCS def\n"
      "/CMapType 2 def\n"
      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
  // At most a hundred entries to a block.
  for (std::size_t k = 0; k < entries.size(); k += 100) {
    const std::size_t n = std::min<std::size_t>(100, entries.size() - k);
    cmap += std::to_string(n) + " beginbfchar\n";
    for (std::size_t i = k; i < k + n; ++i) {
      cmap += '<';
      put_pdf_hex4(cmap, entries[i].first);
      cmap += "> <" + entries[i].second + ">\n";
    }
    cmap += "endbfchar\n";
  }
  cmap +=
      "endcmap\n"
      "CMapName currentdict /CMap defineresource pop\n"
      "end\n"
      "end\n";
  return cmap;
}

bool has_table(hb_face_t* face, hb_tag_t tag) {
  hb_blob_t* table = hb_face_reference_table(face, tag);
  const bool has = hb_blob_get_length(table) > 0;
  hb_blob_destroy(table);
  return has;
}

// Whether F's outlines are CFF (the fonts Debian ships for Han, Japanese
// and Korean) rather than TrueType. Refuses a font of neither, such as the
// variable outlines of CFF2, which no PDF font holds.
bool has_cff_outlines(const TextFont& f) {
  if (has_table(f.face, HB_TAG('g', 'l', 'y', 'f'))) return false;
  if (has_table(f.face, kCffTable)) return true;
  throw std::runtime_error("the font " + f.path +
                           " has neither TrueType nor CFF outlines to put "
                           "in a PDF; draw the chart as SVG or PNG");
}

// The plan of F's subset of the glyphs IDS, unhinted as the charts are
// drawn, from a face that shows only the tables a PDF reads.
hb_subset_plan_t* subset_plan(const TextFont& f,
                              const std::vector<unsigned>& ids) {
  hb_subset_input_t* input = hb_subset_input_create_or_fail();
  if (input == nullptr) throw std::runtime_error("harfbuzz cannot subset");
  hb_set_t* glyphs = hb_subset_input_glyph_set(input);
  for (unsigned id : ids) hb_set_add(glyphs, id);
  hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
  hb_face_t* shown = hb_face_create_for_tables(kept_table, f.face, nullptr);
  hb_face_set_upem(shown, f.units_per_em);
  hb_face_set_glyph_count(shown, hb_face_get_glyph_count(f.face));
  hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(shown, input);
  hb_subset_input_destroy(input);
  hb_face_destroy(shown);
  if (plan == nullptr) {
    throw std::runtime_error("the font " + f.path + " cannot be subset");
  }
  return plan;
}

// A glyph's width as the PDF holds it: in thousandths of an em (PER_UNIT
// of them to a unit of the font), to a hundredth.
double glyph_width(hb_font_t* measure, hb_codepoint_t glyph, double per_unit) {
  return std::round(hb_font_get_glyph_h_advance(measure, glyph) * per_unit *
                    100) /
         100;
}

// The widths of every glyph of the subset, in order of the new ids, as
// they are written: what the text shows is placed against them.
std::string subset_widths(hb_font_t* measure, const hb_map_t* new_to_old,
                          double per_unit) {
  std::string widths = "[0 [";
  const unsigned count = hb_map_get_population(new_to_old);
  for (unsigned g = 0; g < count; ++g) {
    const hb_codepoint_t old = hb_map_get(new_to_old, g);
    if (g > 0) widths += ' ';
    put_decimal(widths, old == HB_MAP_VALUE_INVALID
                            ? 0
                            : glyph_width(measure, old, per_unit));
  }
  widths += "]]";
  return widths;
}

// The widths of the glyphs WIDTHS holds by their codes, as a CID font
// whose codes are not the subset's glyph numbers in order lists them.
std::string widths_by_code(std::vector<std::pair<unsigned, double>> widths) {
  std::sort(widths.begin(), widths.end());
  std::string out = "[";
  for (const auto& [code, width] : widths) {
    if (out.size() > 1) out += ' ';
    out += std::to_string(code) + " [";
    put_decimal(out, width);
    out += ']';
  }
  return out + "]";
}

// The subset PLAN makes of the font at PATH; the plan is gone after.
hb_face_t* executed(hb_subset_plan_t* plan, const std::string& path) {
  hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
  hb_subset_plan_destroy(plan);
  if (subset == nullptr) {
    throw std::runtime_error("the font " + path + " cannot be subset");
  }
  return subset;
}

// The subset SUBSET, written into FILE as a TrueType font file stream; its
// object.
int embed_truetype(PdfFile& file, hb_face_t* subset) {
  hb_blob_t* blob = hb_face_reference_blob(subset);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  const int font_file = file.reserve();
  file.set_stream(font_file, "/Length1 " + std::to_string(length),
                  std::string_view(data, length));
  hb_blob_destroy(blob);
  return font_file;
}

// The CFF program of the subset SUBSET of the font at PATH, written into
// FILE as a font file stream; its object. Each of GLYPHS, numbered in the
// subset, gets the code the program shows it by.
template <typename Glyphs>
int embed_cff(PdfFile& file, hb_face_t* subset, const std::string& path,
              Glyphs& glyphs) {
  hb_blob_t* blob = hb_face_reference_table(subset, kCffTable);
  unsigned length = 0;
  const char* data = hb_blob_get_data(blob, &length);
  const std::string_view program(data, length);
  const std::optional<std::vector<unsigned>> codes =
      cff_glyph_codes(program, hb_face_get_glyph_count(subset));
  if (!codes) {
    hb_blob_destroy(blob);
    throw std::runtime_error("the font " + path +
                             " has CFF outlines that cannot be read");
  }
  for (auto& g : glyphs) {
    g.code = g.code < codes->size() ? (*codes)[g.code] : 0;
  }
  const int font_file = file.reserve();
  file.set_stream(font_file, "/Subtype /CIDFontType0C", program);
  hb_blob_destroy(blob);
  return font_file;
}

// What a subset font's dictionaries say of it.
struct SubsetFont {
  std::string base;  // its name, the subset's tag first
  HeadBox box;
  hb_font_extents_t extents{};
  hb_position_t cap_height = 0;
  double per_unit = 1;  // thousandths of an em to a unit of the font
  int font_file = 0;    // the font file stream's object
  bool cff = false;     // a CFF program (FontFile3), else TrueType
  std::string widths;
  std::vector<std::pair<unsigned, std::string>> to_unicode;
};

// The subset font's descriptor, CID font, ToUnicode map and Type 0 font,
// in that order, into FILE; the Type 0 font's object.
int write_font_dictionaries(PdfFile& file, SubsetFont& font) {
  auto scaled = [&](double units) {
    std::string out;
    put_decimal(out, units * font.per_unit, 0);
    return out;
  };
  const std::string& base = font.base;
  const HeadBox& box = font.box;
  const int descriptor = file.reserve();
  file.set(descriptor, "<< /Type /FontDescriptor /FontName " + base +
                           " /Flags 4 /FontBBox [" + scaled(box.x_min) + " " +
                           scaled(box.y_min) + " " + scaled(box.x_max) + " " +
                           scaled(box.y_max) + "] /ItalicAngle 0 /Ascent " +
                           scaled(font.extents.ascender) + " /Descent " +
                           scaled(font.extents.descender) + " /CapHeight " +
                           scaled(font.cap_height) + " /StemV 80 " +
                           (font.cff ? "/FontFile3 " : "/FontFile2 ") +
                           std::to_string(font.font_file) + " 0 R >>");
  const int cid_font = file.reserve();
  // A CFF program's glyphs are found by their codes through its charset; a
  // TrueType program's by their numbers, which the codes are.
  file.set(cid_font,
           "<< /Type /Font /Subtype " +
               std::string(font.cff ? "/CIDFontType0" : "/CIDFontType2") +
               " /BaseFont " + base +
               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) "
               "/Supplement 0 >> /FontDescriptor " +
               std::to_string(descriptor) + " 0 R " +
               (font.cff ? "" : "/CIDToGIDMap /Identity ") + "/W " +
               font.widths + " >>");
  const int to_unicode_object = file.reserve();
  file.set_stream(to_unicode_object, "",
                  to_unicode_cmap(std::move(font.to_unicode)));
  const int type0 = file.reserve();
  file.set(type0, "<< /Type /Font /Subtype /Type0 /BaseFont " + base +
                      " /Encoding /Identity-H /DescendantFonts [" +
                      std::to_string(cid_font) + " 0 R] /ToUnicode " +
                      std::to_string(to_unicode_object) + " 0 R >>");
  return type0;
}

}  // namespace

void PdfFonts::use(int font, unsigned glyph, std::string_view characters) {
  Used& u = used_[font];
  if (u.slot.empty()) {
    u.slot.assign(std::max(1u, hb_face_get_glyph_count(fonts_[font].face)), -1);
  }
  if (glyph >= u.slot.size()) glyph = 0;  // no such glyph: the missing one
  int& slot = u.slot[glyph];
  if (slot < 0) {
    slot = static_cast<int>(u.glyphs.size());
    u.glyphs.push_back({glyph, std::string(characters)});
  } else if (u.glyphs[slot].characters.empty()) {
    u.glyphs[slot].characters = characters;
  }
}

std::string PdfFonts::embed(PdfFile& file) {
  std::string resources;
  int number = 0;
  for (std::size_t font = 0; font < used_.size(); ++font) {
    Used& u = used_[font];
    if (u.glyphs.empty()) continue;
    const TextFont& f = fonts_[font];
    u.name = "/F" + std::to_string(number++);
    std::sort(u.glyphs.begin(), u.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.id < b.id; });
    std::vector<unsigned> ids;
    for (std::size_t k = 0; k < u.glyphs.size(); ++k) {
      u.slot[u.glyphs[k].id] = static_cast<int>(k);
      ids.push_back(u.glyphs[k].id);
    }
    SubsetFont subset;
    subset.cff = has_cff_outlines(f);
    hb_subset_plan_t* plan = subset_plan(f, ids);
    const hb_map_t* old_to_new = hb_subset_plan_old_to_new_glyph_mapping(plan);
    const hb_map_t* new_to_old = hb_subset_plan_new_to_old_glyph_mapping(plan);
    hb_font_t* measure = hb_font_create(f.face);
    subset.per_unit = 1000.0 / f.units_per_em;
    if (!subset.cff) {
      subset.widths = subset_widths(measure, new_to_old, subset.per_unit);
    }
    // The maps are the plan's: read them before it goes.
    for (Glyph& g : u.glyphs) g.code = hb_map_get(old_to_new, g.id);
    hb_face_t* subset_face = executed(plan, f.path);
    if (subset.cff) {
      subset.font_file = embed_cff(file, subset_face, f.path, u.glyphs);
    } else {
      subset.font_file = embed_truetype(file, subset_face);
    }
    hb_face_destroy(subset_face);

    std::vector<std::pair<unsigned, double>> widths;
    for (Glyph& g : u.glyphs) {
      g.width = glyph_width(measure, g.id, subset.per_unit);
      widths.emplace_back(g.code, g.width);
      if (!g.characters.empty()) {
        std::string hex;
        put_pdf_utf16(hex, g.characters);
        subset.to_unicode.emplace_back(g.code, std::move(hex));
      }
    }
    if (subset.cff) subset.widths = widths_by_code(std::move(widths));
    hb_font_get_h_extents(measure, &subset.extents);
    subset.cap_height = subset.extents.ascender;
    hb_ot_metrics_get_position(measure, HB_OT_METRICS_TAG_CAP_HEIGHT,
                               &subset.cap_height);
    hb_font_destroy(measure);

    subset.base = "/" + subset_tag(ids, static_cast<int>(font)) + "+" +
                  postscript_name(f.face);
    subset.box = font_box(f.face);
    const int type0 = write_font_dictionaries(file, subset);
    if (!resources.empty()) resources += ' ';
    resources += u.name + " " + std::to_string(type0) + " 0 R";
  }
  return resources;
}

unsigned PdfFonts::code(int font, unsigned glyph) const {
  return glyph_of(font, glyph).code;
}

double PdfFonts::width(int font, unsigned glyph) const {
  return glyph_of(font, glyph).width;
}

const std::string& PdfFonts::name(int font) const { return used_[font].name; }

}  // namespace lin
