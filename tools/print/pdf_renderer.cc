#include "print/pdf_renderer.h"

#include <errno.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/file_replacement.h"
#include "console/utf8.h"

namespace lin {

namespace {

constexpr double kPointsPerUnit = 72.0 / 120.0;  // across: 1/120 inch
constexpr double kTextAreaWidth = 8 * 72.0;
constexpr double kTextAreaHeight = kFormLength;
constexpr double kSheetMargin = 18.0;  // a quarter inch
// The height of a glyph from its highest to its lowest point (box drawing
// runs the whole of it): about what a dot-matrix head prints, so lines at
// eight per inch nearly touch and box lines join, and lines at six per
// inch stand apart.
constexpr double kGlyphHeight = 10.5;

// Object numbers of what the document holds once; pages follow.
constexpr long kCatalog = 1;
constexpr long kPageTree = 2;
constexpr long kInfo = 3;
constexpr long kFont = 4;
constexpr long kResources = 5;
constexpr long kToUnicode = 6;
constexpr long kFirstGlyph = 7;  // one glyph procedure per character 32-255
constexpr int kFirstCode = 32;
constexpr long kFirstPageObject = kFirstGlyph + 256 - kFirstCode;
// Pages per node of the page tree: the root holds the nodes, each node its
// pages, so a viewer finds any page of a long document quickly.
constexpr long kPagesPerNode = 256;

struct Sheet {
  double width;
  double height;
};

Sheet sheet_of(Paper paper) {
  switch (paper) {
    case Paper::kLetter:
      return {612, 792};
    case Paper::kA4:
      return {595.276, 841.890};
    case Paper::kFanfold:
      break;
  }
  return {612, 792};
}

// The matched font when its family is FAMILY (fontconfig answers every
// request with something), or with monospaced spacing when MONO.
FcPattern* match_font(const char* request, const char* family, bool mono) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request));
  if (pattern == nullptr) return nullptr;
  if (mono) FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (found == nullptr) return nullptr;
  FcChar8* value = nullptr;
  int spacing = 0;
  bool ok =
      family != nullptr
          ? FcPatternGetString(found, FC_FAMILY, 0, &value) == FcResultMatch &&
                std::strcmp(reinterpret_cast<char*>(value), family) == 0
          : FcPatternGetInteger(found, FC_SPACING, 0, &spacing) ==
                    FcResultMatch &&
                spacing == FC_MONO;
  if (!ok) {
    FcPatternDestroy(found);
    return nullptr;
  }
  return found;
}

// A number as PDF writes it: at most three decimals, no exponent.
std::string num(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  std::string text = buffer;
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  if (text == "-0") text = "0";
  return text;
}

std::string ref(long object) { return std::to_string(object) + " 0 R"; }

// TEXT (UTF-8) as a PDF text string: UTF-16BE with its byte order mark.
std::string text_string(std::string_view text) {
  std::string hex = "<FEFF";
  char buffer[8];
  auto unit = [&](unsigned v) {
    std::snprintf(buffer, sizeof buffer, "%04X", v);
    hex += buffer;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t u = next_utf8(text, &i);
    if (u >= 0x10000) {
      u -= 0x10000;
      unit(0xD800 + static_cast<unsigned>(u >> 10));
      unit(0xDC00 + static_cast<unsigned>(u & 0x3FF));
    } else {
      unit(static_cast<unsigned>(u));
    }
  }
  return hex + ">";
}

// A glyph's outline as a path in glyph space, a thousand units to the em
// (SCALE from the font's own units), for its procedure.
struct OutlineWriter {
  double scale = 1;
  std::string path;
  FT_Vector at{};

  std::string point(double x, double y) const {
    return num(x * scale) + " " + num(y * scale) + " ";
  }
};

int move_to(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  if (!w->path.empty()) w->path += "h\n";
  w->path += w->point(to->x, to->y) + "m\n";
  w->at = *to;
  return 0;
}

int line_to(const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  w->path += w->point(to->x, to->y) + "l\n";
  w->at = *to;
  return 0;
}

int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
             void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  w->path += w->point(c1->x, c1->y) + w->point(c2->x, c2->y) +
             w->point(to->x, to->y) + "c\n";
  w->at = *to;
  return 0;
}

// A quadratic curve is the cubic whose control points lie two thirds of the
// way to its one control point.
int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* w = static_cast<OutlineWriter*>(user);
  const FT_Vector from = w->at;
  auto third = [](FT_Pos a, FT_Pos b) { return a + (2.0 * (b - a)) / 3; };
  w->path += w->point(third(from.x, control->x), third(from.y, control->y)) +
             w->point(third(to->x, control->x), third(to->y, control->y)) +
             w->point(to->x, to->y) + "c\n";
  w->at = *to;
  return 0;
}

// A character's glyph name: letters by their own names (a reader that
// guesses a Type 3 font's size from its "m" finds it), the rest by code.
std::string glyph_name(int c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    return std::string(1, static_cast<char>(c));
  }
  return "g" + std::to_string(c);
}

// The file (and its face's INDEX) of the printer's font: DejaVu Sans Mono,
// or else any monospaced font fontconfig knows.
std::string printer_font_file(int& index) {
  if (!FcInit()) throw PrintError("fontconfig cannot be set up");
  FcPattern* font = match_font("DejaVu Sans Mono", "DejaVu Sans Mono", false);
  if (font == nullptr) font = match_font("monospace", nullptr, true);
  if (font == nullptr) {
    throw PrintError(
        "no monospaced font is installed (Debian package fonts-dejavu-core)");
  }
  std::string font_file;
  FcChar8* file = nullptr;
  index = 0;
  if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
    font_file = reinterpret_cast<char*>(file);
  }
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  FcPatternDestroy(font);
  return font_file;
}

// A scalable face of a font file, released with its library.
struct FreeTypeFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;

  FreeTypeFace(const std::string& file, int index) {
    if (FT_Init_FreeType(&library) != 0) {
      throw PrintError("the font library cannot be set up");
    }
    if (FT_New_Face(library, file.c_str(), index, &face) != 0 ||
        !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
      release();
      throw PrintError("the font " + file + " cannot be read");
    }
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  }
  FreeTypeFace(const FreeTypeFace&) = delete;
  FreeTypeFace& operator=(const FreeTypeFace&) = delete;
  ~FreeTypeFace() { release(); }

  void release() {
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
  }
};

// How the font is set: the font's own proportions decide how far it is
// stretched to fill a character cell of either pitch.
struct FontSizes {
  double advance;  // of a character, in the font's units
  double vertical_size;
  double baseline;
  double normal_size;
  double condensed_size;
};

FontSizes font_sizes(FT_Face face, const std::string& font_file) {
  const double em = face->units_per_EM;
  const double height = (face->ascender - face->descender) / em;
  const FT_UInt m = FT_Get_Char_Index(face, 'M');
  if (height <= 0 || FT_Load_Glyph(face, m, FT_LOAD_NO_SCALE) != 0 ||
      face->glyph->advance.x <= 0) {
    throw PrintError("the font " + font_file + " has no usable metrics");
  }
  FontSizes sizes;
  sizes.advance = static_cast<double>(face->glyph->advance.x);
  sizes.vertical_size = kGlyphHeight / height;
  sizes.baseline = face->ascender / em * sizes.vertical_size;
  sizes.normal_size = kNormalPitch * kPointsPerUnit * em / sizes.advance;
  sizes.condensed_size = kCondensedPitch * kPointsPerUnit * em / sizes.advance;
  return sizes;
}

// The printer's font as the PDF holds it: every character of code page 437
// a glyph procedure of a font of its own (a Type 3 font). The outlines come
// from the font file once, and each page only names the characters. The
// text beside them, through the ToUnicode map, lets a reader of the PDF
// copy and search it.
struct Type3Font {
  std::array<std::string, 256> outline;  // each character's procedure
  std::string to_unicode;                // the ToUnicode map's stream
  std::string dictionary;
  std::string width;  // every glyph's, in glyph space
};

Type3Font type3_font(FT_Face face, double advance) {
  Type3Font font;
  const double to_glyph_space = 1000 / static_cast<double>(face->units_per_EM);
  std::string widths;
  std::string differences;
  std::string procedures;
  std::string to_unicode;
  double xmin = 0, xmax = 0;
  const std::string width = num(advance * to_glyph_space);
  for (int c = kFirstCode; c < 256; ++c) {
    const char32_t u = cp437_to_unicode(static_cast<unsigned char>(c));
    OutlineWriter outline;
    outline.scale = to_glyph_space;
    if (u != U' ' &&
        FT_Load_Glyph(face, FT_Get_Char_Index(face, u),
                      FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0 &&
        face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
      const FT_Outline_Funcs funcs = {move_to,  line_to, conic_to,
                                      cubic_to, 0,       0};
      FT_Outline_Decompose(&face->glyph->outline, &funcs, &outline);
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      xmin = std::min(xmin, box.xMin * to_glyph_space);
      xmax = std::max(xmax, box.xMax * to_glyph_space);
    }
    if (!outline.path.empty()) outline.path += "h\nf\n";
    font.outline[c] = std::move(outline.path);
    const long object = kFirstGlyph + c - kFirstCode;
    const std::string name = "/" + glyph_name(c);
    widths += width + " ";
    differences += name + " ";
    procedures += name + " " + ref(object) + " ";
    char entry[32];
    std::snprintf(entry, sizeof entry, "<%02X> <%04X>\n", c,
                  static_cast<unsigned>(u));
    to_unicode += entry;
  }
  font.to_unicode =
      "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement "
      "0 >> def\n/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
      "1 begincodespacerange <00> <FF> endcodespacerange\n" +
      std::to_string(256 - kFirstCode) + " beginbfchar\n" + to_unicode +
      "endbfchar\nendcmap CMapName currentdict /CMap defineresource "
      "pop end end";
  const std::string ascent = num(face->ascender * to_glyph_space);
  const std::string descent = num(face->descender * to_glyph_space);
  const std::string bbox =
      "[" + num(xmin) + " " + descent + " " + num(xmax) + " " + ascent + "]";
  font.dictionary = "<< /Type /Font /Subtype /Type3 /FontBBox " + bbox +
                    " /FontMatrix [0.001 0 0 0.001 0 0] /FirstChar " +
                    std::to_string(kFirstCode) + " /LastChar 255 /Widths [" +
                    widths + "] /Encoding << /Type /Encoding /Differences [" +
                    std::to_string(kFirstCode) + " " + differences +
                    "] >> /CharProcs << " + procedures +
                    ">> /Resources << >> /ToUnicode " + ref(kToUnicode) +
                    " /FontDescriptor << /Type /FontDescriptor /FontName "
                    "/LineaclePrinter /Flags 33 /FontBBox " +
                    bbox + " /ItalicAngle 0 /Ascent " + ascent + " /Descent " +
                    descent + " /CapHeight " + ascent + " /StemV 80 >> >>";
  font.width = width;
  return font;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
#define LINEACLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LINEACLE_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(LINEACLE_ADDRESS_SANITIZER)
// fontconfig 2.14 loses a few bytes while it reads its configuration, once a
// process. Sanitizer builds (GCC's and clang's) tell their leak checker to
// overlook memory that fontconfig itself allocated (its frames carry no
// frame pointers, so the leak's stack ends inside the library).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

// The document is written as it goes: every page is written whole once it
// is drawn, and what the end of the file needs of it (where each object
// starts) waits in a temporary file, so memory stays the same however many
// pages there are.
struct PdfRenderer::Document {
  int fd = -1;
  int write_errno = 0;
  long long offset = 0;  // bytes written so far
  // Eight bytes per object: where it starts in the document.
  std::FILE* offsets = nullptr;
  long next_object = kFirstPageObject;
  // The node of the page tree that the pages being written go under, and
  // every node so far with the object number of its first page.
  long node = 0;
  long pages_in_node = 0;
  std::vector<long> nodes;
  long pages = 0;

  Sheet sheet{};
  double scale = 1;
  double left = 0;
  double top = 0;
  std::string font_file;
  double normal_size = 0;     // the horizontal size of a normal character
  double condensed_size = 0;  // and of a condensed one
  double vertical_size = 0;
  double baseline = 0;  // below the top of a line
  bool finished = false;
  z_stream compressor{};
  bool have_compressor = false;
  std::string packed;  // a stream's compressed bytes
  // Each character's glyph procedure, and whether any page shows it: only
  // the outlines of those are written.
  std::array<std::string, 256> outline;
  std::array<bool, 256> used{};
  std::string font;   // the font's dictionary
  std::string width;  // every glyph's, in glyph space

  ~Document() {
    if (have_compressor) deflateEnd(&compressor);
    if (offsets != nullptr) std::fclose(offsets);
  }

  void write(std::string_view bytes) {
    if (write_errno != 0) return;
    if (!write_all(fd, bytes)) {
      write_errno = errno;
      return;
    }
    offset += static_cast<long long>(bytes.size());
  }

  // Starts object OBJECT here, noting where.
  void begin_object(long object) {
    if (write_errno == 0) {
      const std::int64_t at = offset;
      if (std::fseek(offsets, object * 8, SEEK_SET) != 0 ||
          std::fwrite(&at, sizeof at, 1, offsets) != 1) {
        write_errno = errno != 0 ? errno : EIO;
      }
    }
    write(std::to_string(object) + " 0 obj\n");
  }

  void object(long object, std::string_view body) {
    begin_object(object);
    write(body);
    write("\nendobj\n");
  }

  // A stream object of BYTES, compressed when that makes it smaller (one
  // compressor for every stream: making one costs more than a short page).
  void stream(long object, std::string_view bytes) {
    bool compressed = false;
    if (bytes.size() >= 256 && write_errno == 0) {
      if (!have_compressor) {
        have_compressor =
            deflateInit(&compressor, Z_DEFAULT_COMPRESSION) == Z_OK;
      } else {
        deflateReset(&compressor);
      }
      packed.resize(
          deflateBound(&compressor, static_cast<uLong>(bytes.size())));
      compressor.next_in =
          reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
      compressor.avail_in = static_cast<uInt>(bytes.size());
      compressor.next_out = reinterpret_cast<Bytef*>(packed.data());
      compressor.avail_out = static_cast<uInt>(packed.size());
      compressed = have_compressor &&
                   deflate(&compressor, Z_FINISH) == Z_STREAM_END &&
                   compressor.total_out < bytes.size();
      if (compressed) packed.resize(compressor.total_out);
    }
    const std::string_view body = compressed ? std::string_view(packed) : bytes;
    begin_object(object);
    write(std::string("<< ") + (compressed ? "/Filter /FlateDecode " : "") +
          "/Length " + std::to_string(body.size()) + " >>\nstream\n");
    write(body);
    write("\nendstream\nendobj\n");
  }
};

PdfRenderer::PdfRenderer(int fd, Paper paper, const std::string& title)
    : doc_(std::make_unique<Document>()) {
  Document& d = *doc_;
  d.fd = fd;
  d.sheet = sheet_of(paper);
  int index = 0;
  d.font_file = printer_font_file(index);
  const FreeTypeFace font(d.font_file, index);
  const FontSizes sizes = font_sizes(font.face, d.font_file);
  d.vertical_size = sizes.vertical_size;
  d.baseline = sizes.baseline;
  d.normal_size = sizes.normal_size;
  d.condensed_size = sizes.condensed_size;

  // The form's 8 x 11 inch text area on the sheet.
  d.left = (d.sheet.width - kTextAreaWidth) / 2;
  if (paper != Paper::kFanfold) {
    d.scale = std::min((d.sheet.width - 2 * kSheetMargin) / kTextAreaWidth,
                       (d.sheet.height - 2 * kSheetMargin) / kTextAreaHeight);
    d.left = (d.sheet.width - kTextAreaWidth * d.scale) / 2;
    d.top = (d.sheet.height - kTextAreaHeight * d.scale) / 2;
  }

  d.offsets = std::tmpfile();
  if (d.offsets == nullptr) {
    throw PrintError(std::string("no temporary file for the PDF's index: ") +
                     std::strerror(errno));
  }
  d.write("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
  d.object(kCatalog, "<< /Type /Catalog /Pages " + ref(kPageTree) + " >>");
  d.object(kInfo, "<< /Title " + text_string(title) +
                      " /Creator (lineacle-print " LINEACLE_VERSION
                      ") /Producer (lineacle-print " LINEACLE_VERSION ") >>");
  Type3Font type3 = type3_font(font.face, sizes.advance);
  d.stream(kToUnicode, type3.to_unicode);
  d.outline = std::move(type3.outline);
  d.font = std::move(type3.dictionary);
  d.width = std::move(type3.width);
  // A write that failed here is reported by the first page, whose caller
  // names the file.
}

PdfRenderer::~PdfRenderer() = default;

const std::string& PdfRenderer::font_file() const { return doc_->font_file; }

void PdfRenderer::draw_page(const PrintedPage& page) {
  Document& d = *doc_;
  // The text area's corner and scale, with y running down the form as the
  // stream counts it; each run's matrix turns its glyphs upright again.
  std::string content = num(d.scale) + " 0 0 " + num(-d.scale) + " " +
                        num(d.left) + " " + num(d.sheet.height - d.top) +
                        " cm\nBT\n/F1 1 Tf\n";
  for (const PrintedLine& line : page.lines) {
    const std::string baseline = num(line.y + d.baseline);
    for (const PrintedRun& run : line.runs) {
      if (run.text.find_first_not_of(' ') == std::string::npos) continue;
      content += num(run.condensed ? d.condensed_size : d.normal_size) +
                 " 0 0 " + num(-d.vertical_size) + " " +
                 num(run.x * kPointsPerUnit) + " " + baseline + " Tm (";
      for (char ch : run.text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '(' || c == ')' || c == '\\') content += '\\';
        // A byte below the font's first character cannot be shown.
        content += c < kFirstCode ? ' ' : ch;
        d.used[c] = true;
      }
      content += ") Tj\n";
    }
  }
  content += "ET\n";

  // A new node of the page tree every so many pages: its number comes
  // first, its pages after it.
  if (d.pages_in_node == 0) {
    d.node = d.next_object++;
    d.nodes.push_back(d.node);
  }
  const long page_object = d.next_object++;
  const long content_object = d.next_object++;
  d.object(page_object, "<< /Type /Page /Parent " + ref(d.node) +
                            " /Contents " + ref(content_object) + " >>");
  d.stream(content_object, content);
  ++d.pages;
  if (++d.pages_in_node == kPagesPerNode) d.pages_in_node = 0;
  // A full disk stops a long stream at once rather than at its end.
  if (d.write_errno != 0) throw PrintError(std::strerror(d.write_errno));
}

void PdfRenderer::finish() {
  Document& d = *doc_;
  if (d.finished) return;
  d.finished = true;
  if (d.pages == 0) draw_page(PrintedPage{});

  // The font, with the outlines of the characters some page shows.
  for (int c = kFirstCode; c < 256; ++c) {
    d.stream(kFirstGlyph + c - kFirstCode,
             d.width + " 0 d0\n" + (d.used[c] ? d.outline[c] : ""));
  }
  d.object(kFont, d.font);
  d.object(kResources, "<< /Font << /F1 " + ref(kFont) + " >> >>");

  // The page tree: every node with its pages (each page's objects follow
  // its node's number in pairs), then the root over the nodes.
  std::string kids;
  for (std::size_t n = 0; n < d.nodes.size(); ++n) {
    const long first_page = static_cast<long>(n) * kPagesPerNode;
    const long count = std::min(kPagesPerNode, d.pages - first_page);
    std::string pages;
    for (long k = 0; k < count; ++k) pages += ref(d.nodes[n] + 1 + 2 * k) + " ";
    d.object(d.nodes[n], "<< /Type /Pages /Parent " + ref(kPageTree) +
                             " /Kids [" + pages + "] /Count " +
                             std::to_string(count) + " >>");
    kids += ref(d.nodes[n]) + " ";
  }
  d.object(kPageTree, "<< /Type /Pages /Kids [" + kids + "] /Count " +
                          std::to_string(d.pages) + " /MediaBox [0 0 " +
                          num(d.sheet.width) + " " + num(d.sheet.height) +
                          "] /Resources " + ref(kResources) + " >>");

  // The index of every object's place, from the temporary file.
  const long long xref = d.offset;
  d.write("xref\n0 " + std::to_string(d.next_object) +
          "\n0000000000 65535 f \n");
  std::rewind(d.offsets);
  std::string block;
  for (long object = 1; object < d.next_object; ++object) {
    std::int64_t at = 0;
    if (std::fseek(d.offsets, object * 8, SEEK_SET) != 0 ||
        std::fread(&at, sizeof at, 1, d.offsets) != 1) {
      at = 0;
    }
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                  static_cast<long long>(at));
    block += entry;
    if (block.size() >= 64 * 1024) {
      d.write(block);
      block.clear();
    }
  }
  d.write(block);
  d.write("trailer\n<< /Size " + std::to_string(d.next_object) + " /Root " +
          ref(kCatalog) + " /Info " + ref(kInfo) + " >>\nstartxref\n" +
          std::to_string(xref) + "\n%%EOF\n");
  if (d.write_errno != 0) throw PrintError(std::strerror(d.write_errno));
}

}  // namespace lin
