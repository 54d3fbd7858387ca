// The fonts of a PDF's text, embedded: each font file the texts use becomes
// one font of the PDF holding only the glyphs shown, whatever the sizes and
// angles the texts are set at, with the widths of its glyphs and a map
// from each glyph back to its characters, so that the text can be
// searched, selected and copied.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/shaped_text.h"

namespace lin {

class PdfFile;

class PdfFonts {
 public:
  explicit PdfFonts(const std::vector<TextFont>& fonts) : fonts_(fonts) {}

  // Notes that GLYPH of font FONT is shown for CHARACTERS (UTF-8; empty
  // when the glyph stands for no character of its own).
  void use(int font, unsigned glyph, std::string_view characters);

  // Writes every font used into FILE; returns the entries of the fonts'
  // resource dictionary ("/F0 7 0 R /F1 11 0 R"). Throws
  // std::runtime_error when a font cannot be subset.
  std::string embed(PdfFile& file);

  // After embed: the code that shows GLYPH of FONT, its width as the PDF
  // holds it (in thousandths of an em), and the font's resource name
  // ("/F0").
  unsigned code(int font, unsigned glyph) const;
  double width(int font, unsigned glyph) const;
  const std::string& name(int font) const;

 private:
  struct Used {
    std::map<unsigned, std::string> glyphs;  // glyph id: its characters
    std::unordered_map<unsigned, unsigned> codes;  // glyph id: new id
    std::unordered_map<unsigned, double> widths;  // glyph id: its width
    std::string name;
  };
  const std::vector<TextFont>& fonts_;
  std::map<int, Used> used_;
};

}  // namespace lin
