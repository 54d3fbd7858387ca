// Texts shaped by Pango: those that DejaVu Sans cannot set on its own (a
// right-to-left name, scripts mixed in one text, a character the font
// lacks). Pango splits them into runs of one script, direction and font,
// falling back to other fonts through the system's fontconfig, and orders
// the runs as they are read.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "draw/chart_fonts.h"
#include "draw/shaped_text.h"
#include "draw/text_measure.h"

namespace lin {

struct PangoRun {
  FontFile font;
  std::vector<ShapedGlyph> glyphs;  // left to right as shown
};

struct PangoShaped {
  std::vector<PangoRun> runs;            // left to right as shown
  double width = 0;                      // in ems
  std::vector<double> character_widths;  // in ems, in the text's order
};

class PangoShaper {
 public:
  // Throws std::runtime_error when Pango cannot be set up.
  PangoShaper();
  ~PangoShaper();
  PangoShaper(const PangoShaper&) = delete;
  PangoShaper& operator=(const PangoShaper&) = delete;

  // TEXT, valid UTF-8, set in DejaVu Sans of FACE (or what stands in).
  PangoShaped shape(const std::string& text, FontFace face);

 private:
  struct Pango;
  std::unique_ptr<Pango> pango_;
};

}  // namespace lin
