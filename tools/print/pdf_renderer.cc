#include "print/pdf_renderer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <errno.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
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

// Where cairo's output goes, and the first failure to write it.
struct Sink {
  int fd = -1;
  int write_errno = 0;
};

cairo_status_t write_to_fd(void* closure, const unsigned char* data,
                           unsigned int length) {
  auto* sink = static_cast<Sink*>(closure);
  if (sink->write_errno != 0) return CAIRO_STATUS_WRITE_ERROR;
  if (!write_all(sink->fd, std::string_view(reinterpret_cast<const char*>(data),
                                            length))) {
    sink->write_errno = errno;
    return CAIRO_STATUS_WRITE_ERROR;
  }
  return CAIRO_STATUS_SUCCESS;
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
// process. Sanitizer builds (GCC's and clang's) tell their leak checker to overlook memory that
// fontconfig itself allocated (its frames carry no frame pointers, so the
// leak's stack ends inside the library).
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
#endif

struct PdfRenderer::Document {
  Sink sink;
  Sheet sheet{};
  FcPattern* font = nullptr;
  std::string font_file;
  cairo_font_face_t* face = nullptr;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_matrix_t normal{};
  cairo_matrix_t condensed{};
  double baseline = 0;  // below the top of a line
  std::array<unsigned long, 256> glyph{};
  bool finished = false;

  ~Document() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (face != nullptr) cairo_font_face_destroy(face);
    if (font != nullptr) FcPatternDestroy(font);
  }
};

PdfRenderer::PdfRenderer(int fd, Paper paper, const std::string& title)
    : doc_(std::make_unique<Document>()) {
  Document& d = *doc_;
  d.sink.fd = fd;
  d.sheet = sheet_of(paper);
  if (!FcInit()) throw PrintError("fontconfig cannot be set up");
  d.font = match_font("DejaVu Sans Mono", "DejaVu Sans Mono", false);
  if (d.font == nullptr) d.font = match_font("monospace", nullptr, true);
  if (d.font == nullptr) {
    throw PrintError(
        "no monospaced font is installed (Debian package fonts-dejavu-core)");
  }
  FcChar8* file = nullptr;
  if (FcPatternGetString(d.font, FC_FILE, 0, &file) == FcResultMatch) {
    d.font_file = reinterpret_cast<char*>(file);
  }
  d.face = cairo_ft_font_face_create_for_pattern(d.font);

  d.surface = cairo_pdf_surface_create_for_stream(
      write_to_fd, &d.sink, d.sheet.width, d.sheet.height);
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_TITLE,
                                 title.c_str());
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR,
                                 "lineacle-print " LINEACLE_VERSION);
  d.cr = cairo_create(d.surface);
  if (cairo_status(d.cr) != CAIRO_STATUS_SUCCESS) {
    throw PrintError(std::string("cannot start the PDF: ") +
                     cairo_status_to_string(cairo_status(d.cr)));
  }

  // The form's 8 x 11 inch text area on the sheet.
  double scale = 1;
  double left = (d.sheet.width - kTextAreaWidth) / 2;
  double top = 0;
  if (paper != Paper::kFanfold) {
    scale = std::min((d.sheet.width - 2 * kSheetMargin) / kTextAreaWidth,
                     (d.sheet.height - 2 * kSheetMargin) / kTextAreaHeight);
    left = (d.sheet.width - kTextAreaWidth * scale) / 2;
    top = (d.sheet.height - kTextAreaHeight * scale) / 2;
  }
  cairo_translate(d.cr, left, top);
  cairo_scale(d.cr, scale, scale);
  cairo_set_source_rgb(d.cr, 0, 0, 0);
  cairo_set_font_face(d.cr, d.face);

  // The font's own proportions at a size of one point decide how far it is
  // stretched to fill a character cell of either pitch.
  cairo_set_font_size(d.cr, 1);
  cairo_font_extents_t font{};
  cairo_font_extents(d.cr, &font);
  cairo_text_extents_t m{};
  cairo_text_extents(d.cr, "M", &m);
  const double height = font.ascent + font.descent;
  if (m.x_advance <= 0 || height <= 0) {
    throw PrintError("the font " + d.font_file + " has no usable metrics");
  }
  const double em_down = kGlyphHeight / height;
  d.baseline = font.ascent * em_down;
  cairo_matrix_init_scale(&d.normal,
                          kNormalPitch * kPointsPerUnit / m.x_advance, em_down);
  cairo_matrix_init_scale(
      &d.condensed, kCondensedPitch * kPointsPerUnit / m.x_advance, em_down);

  // Glyph numbers are the same at every size: look each character up once.
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(d.cr);
  for (int c = 32; c < 256; ++c) {
    std::string utf8;
    put_utf8(utf8, cp437_to_unicode(static_cast<unsigned char>(c)));
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    if (cairo_scaled_font_text_to_glyphs(
            scaled, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs,
            &count, nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS &&
        count == 1) {
      d.glyph[c] = glyphs[0].index;
    }
    cairo_glyph_free(glyphs);
  }
}

PdfRenderer::~PdfRenderer() = default;

const std::string& PdfRenderer::font_file() const { return doc_->font_file; }

void PdfRenderer::draw_page(const PrintedPage& page) {
  Document& d = *doc_;
  std::vector<cairo_glyph_t> glyphs;
  std::vector<cairo_text_cluster_t> clusters;
  std::string utf8;
  for (const PrintedLine& line : page.lines) {
    const double baseline = line.y + d.baseline;
    for (const PrintedRun& run : line.runs) {
      const int pitch = run.condensed ? kCondensedPitch : kNormalPitch;
      glyphs.clear();
      clusters.clear();
      utf8.clear();
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        const auto c = static_cast<unsigned char>(run.text[i]);
        const char32_t u = cp437_to_unicode(c);
        if (u == U' ') continue;
        const std::size_t before = utf8.size();
        put_utf8(utf8, u);
        glyphs.push_back(cairo_glyph_t{
            d.glyph[c], (run.x + static_cast<int>(i) * pitch) * kPointsPerUnit,
            baseline});
        clusters.push_back(
            cairo_text_cluster_t{static_cast<int>(utf8.size() - before), 1});
      }
      if (glyphs.empty()) continue;
      cairo_set_font_matrix(d.cr, run.condensed ? &d.condensed : &d.normal);
      // The text beside the glyphs lets a reader of the PDF copy and search
      // it as the characters they are.
      cairo_show_text_glyphs(d.cr, utf8.data(), static_cast<int>(utf8.size()),
                             glyphs.data(), static_cast<int>(glyphs.size()),
                             clusters.data(), static_cast<int>(clusters.size()),
                             cairo_text_cluster_flags_t{});
    }
  }
  cairo_show_page(d.cr);
  // A full disk stops a long stream at once rather than at its end.
  if (d.sink.write_errno != 0) {
    throw PrintError(std::strerror(d.sink.write_errno));
  }
}

void PdfRenderer::finish() {
  Document& d = *doc_;
  if (d.finished) return;
  d.finished = true;
  cairo_destroy(d.cr);
  d.cr = nullptr;
  cairo_surface_finish(d.surface);
  const cairo_status_t status = cairo_surface_status(d.surface);
  if (d.sink.write_errno != 0) {
    throw PrintError(std::strerror(d.sink.write_errno));
  }
  if (status != CAIRO_STATUS_SUCCESS) {
    throw PrintError(std::string("cannot write the PDF: ") +
                     cairo_status_to_string(status));
  }
}

}  // namespace lin
