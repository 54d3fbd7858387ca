// A text as it is set: runs of glyphs, each run in one font file, with
// every glyph's advance and offset. The shaper makes it once for each text;
// the PDF and PNG renderers draw it as it was measured, so that a text is
// drawn exactly as wide as the layout placed it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

typedef struct hb_face_t hb_face_t;

namespace lin {

// The id of a glyph that takes its space and shows nothing. (A character
// no font has is shown as the font's glyph 0, its "missing" box.)
inline constexpr unsigned kNoGlyph = 0xFFFFFFFF;

// One glyph, its sizes in ems (at a size of one point); offsets move the
// glyph from its pen position, y upwards.
struct ShapedGlyph {
  unsigned id = 0;
  double advance = 0;
  double x_offset = 0;
  double y_offset = 0;
  std::size_t cluster = 0;  // the byte of the text where its characters begin
};

struct GlyphRun {
  int font = 0;                     // index into the shaper's fonts
  std::vector<ShapedGlyph> glyphs;  // left to right as shown
};

struct ShapedText {
  std::string text;            // the text as valid UTF-8
  std::vector<GlyphRun> runs;  // left to right as shown
  double width = 0;            // in ems
  // The width of each character of TEXT, in the text's order, in ems.
  std::vector<double> character_widths;
};

// A font file the texts are set in.
struct TextFont {
  std::string path;
  int index = 0;
  hb_face_t* face = nullptr;  // owned by the shaper
  unsigned units_per_em = 1000;
};

}  // namespace lin
