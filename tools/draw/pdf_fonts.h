// The fonts of a PDF's text, embedded: each font file the texts use becomes
// one font of the PDF holding only the glyphs shown, whatever the sizes and
// angles the texts are set at, with the widths of its glyphs and a map
// from each glyph back to its characters, so that the text can be
// searched, selected and copied.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "draw/shaped_text.h"

namespace lin {

class PdfFile;

class PdfFonts {
 public:
  explicit PdfFonts(const std::vector<TextFont>& fonts)
      : fonts_(fonts), used_(fonts.size()) {}

  // Notes that GLYPH of font FONT is shown for CHARACTERS (UTF-8; empty
  // when the glyph stands for no character of its own).
  void use(int font, unsigned glyph, std::string_view characters);

  // Writes every font used into FILE; returns the entries of the fonts'
  // resource dictionary ("/F0 7 0 R /F1 11 0 R"). Throws
  // std::runtime_error when a font cannot be subset, or has no TrueType
  // outlines (a fallback font of CFF outlines).
  std::string embed(PdfFile& file);

  // After embed: the code that shows GLYPH of FONT, its width as the PDF
  // holds it (in thousandths of an em), and the font's resource name
  // ("/F0").
  unsigned code(int font, unsigned glyph) const;
  double width(int font, unsigned glyph) const;
  const std::string& name(int font) const;

 private:
  struct Glyph {
    unsigned id = 0;
    std::string characters;
    unsigned code = 0;  // in the subset
    double width = 0;   // as written
  };
  struct Used {
    std::vector<int> slot;  // by glyph id: its place in GLYPHS, or -1
    std::vector<Glyph> glyphs;
    std::string name;
  };
  const Glyph& glyph_of(int font, unsigned glyph) const {
    const Used& u = used_[font];
    return u.glyphs[u.slot[glyph < u.slot.size() ? glyph : 0]];
  }

  const std::vector<TextFont>& fonts_;
  std::vector<Used> used_;  // by font
};

}  // namespace lin
