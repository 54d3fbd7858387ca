// How wide a text is: the one question the layouts ask of the fonts. The
// program answers it with Pango; the layout tests with a fixed rule, so that
// geometry is checked without any font installed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lin {

enum class FontFace { regular, bold };

// The vertical extent of the charts' font, in ems: the text of size S
// reaches ascent * S above its baseline and descent * S below.
struct FontMetrics {
  double ascent = 0.93;
  double descent = 0.24;
};

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // The advance width of TEXT (UTF-8) set in FACE at a size of one point.
  // Widths grow in proportion to the size: the fonts are used unhinted.
  virtual double width_at_one_point(std::string_view text, FontFace face) = 0;
  // The widths at one point of TEXT's first 0, 1, 2... characters, up to
  // the whole text, as they stand in the text set whole. This one asks for
  // each prefix; a measure that shapes once does better.
  virtual std::vector<double> prefix_widths_at_one_point(std::string_view text,
                                                         FontFace face);
  virtual FontMetrics metrics() = 0;
};

// A text fitted to a width: the text as it is drawn (whole, or cut with an
// ellipsis), its size and its width at that size.
struct FittedText {
  std::string text;
  double size = 0;
  double width = 0;
};

// TEXT at SIZE when it is no wider than MAX_WIDTH; else at the largest size
// in eighths of a point that makes it fit, down to MIN_SIZE; else at MIN_SIZE, cut after as many
// characters as fit with "…" after them. Empty when not even one character
// and the ellipsis fit (or TEXT is empty): then nothing is drawn.
FittedText fit_text(TextMeasure& measure, std::string_view text,
                    FontFace face, double size, double min_size,
                    double max_width);

}  // namespace lin
