#include "draw/chart_fonts.h"

#include <fontconfig/fontconfig.h>

#include <stdexcept>

namespace lin {

namespace {

// The system's font folders and caches, as Debian's own configuration
// names them, and a selection that keeps DejaVu Sans alone: reading this
// and the caches of those folders takes a small part of what the system's
// configuration (some forty files) and its every font take.
constexpr const char* kConfiguration =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
    "<fontconfig>\n"
    "  <dir>/usr/share/fonts</dir>\n"
    "  <dir>/usr/local/share/fonts</dir>\n"
    "  <dir prefix=\"xdg\">fonts</dir>\n"
    "  <cachedir>/var/cache/fontconfig</cachedir>\n"
    "  <cachedir prefix=\"xdg\">fontconfig</cachedir>\n"
    "  <selectfont>\n"
    "    <acceptfont><pattern><patelt name=\"family\">"
    "<string>DejaVu Sans</string></patelt></pattern></acceptfont>\n"
    "    <rejectfont><pattern/></rejectfont>\n"
    "  </selectfont>\n"
    "</fontconfig>\n";

// The file fontconfig matches to DejaVu Sans in FACE under CONFIG; an empty
// path when it matches none.
FontFile match(FcConfig* config, FontFace face) {
  FontFile found;
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY,
                     reinterpret_cast<const FcChar8*>("DejaVu Sans"));
  FcPatternAddInteger(
      wanted, FC_WEIGHT,
      face == FontFace::bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(wanted, FC_WIDTH, FC_WIDTH_NORMAL);
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* matched = FcFontMatch(config, wanted, &result);
  FcPatternDestroy(wanted);
  if (matched == nullptr) return found;
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(matched, FC_FILE, 0, &file) == FcResultMatch &&
      file != nullptr) {
    found.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(matched, FC_INDEX, 0, &index) == FcResultMatch) {
      found.index = index;
    }
  }
  FcPatternDestroy(matched);
  return found;
}

ChartFontFiles match_both(FcConfig* config) {
  return {match(config, FontFace::regular), match(config, FontFace::bold)};
}

bool complete(const ChartFontFiles& f) {
  return !f.regular.path.empty() && !f.bold.path.empty();
}

}  // namespace

ChartFontFiles find_chart_fonts() {
  ChartFontFiles files;
  FcConfig* own = FcConfigCreate();
  if (own != nullptr &&
      FcConfigParseAndLoadFromMemory(
          own, reinterpret_cast<const FcChar8*>(kConfiguration), FcFalse) &&
      FcConfigBuildFonts(own)) {
    files = match_both(own);
  }
  if (own != nullptr) FcConfigDestroy(own);
  if (complete(files)) return files;

  FcConfig* system = FcInitLoadConfigAndFonts();
  if (system != nullptr) {
    files = match_both(system);
    FcConfigDestroy(system);
  }
  if (!complete(files)) {
    throw std::runtime_error("fontconfig finds no font for the charts");
  }
  return files;
}

}  // namespace lin
