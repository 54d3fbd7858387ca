// Where the charts' two faces are: DejaVu Sans and DejaVu Sans Bold, as
// fontconfig finds them. It is asked with a configuration of our own that
// looks at the system's font folders and takes in nothing but DejaVu Sans,
// so that the start of every chart does not read the system's whole
// configuration and every font on the machine.
#pragma once

#include <string>

#include "draw/text_measure.h"

namespace lin {

struct FontFile {
  std::string path;
  int index = 0;  // the face's number within the file
};

struct ChartFontFiles {
  FontFile regular;
  FontFile bold;
  const FontFile& of(FontFace face) const {
    return face == FontFace::bold ? bold : regular;
  }
};

// The files of DejaVu Sans and DejaVu Sans Bold; where our configuration
// does not find them (fonts kept in a folder only the system configuration
// names), what the system configuration gives for those names. Throws
// std::runtime_error when fontconfig gives no file at all.
ChartFontFiles find_chart_fonts();

}  // namespace lin
