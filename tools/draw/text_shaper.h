// The charts' text, measured and shaped for drawing: each distinct text is
// shaped once. A text that DejaVu Sans sets on its own (every character in
// the font, one script, left to right: every name of the chart files, and
// most of any family's) is shaped by HarfBuzz on the font file directly;
// any other (a right-to-left name, mixed scripts, a character the font
// lacks) by Pango, which orders it and falls back to other fonts as it
// does for every program. Pango, and fontconfig's whole configuration,
// are set up only when a chart has such a text. Fonts are used unhinted,
// so that a width measured at one size holds in proportion at every other
// and on every surface.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/chart_fonts.h"
#include "draw/shaped_text.h"
#include "draw/text_measure.h"

typedef struct hb_font_t hb_font_t;
typedef struct hb_buffer_t hb_buffer_t;

namespace lin {

class PangoShaper;

class TextShaper : public TextMeasure {
 public:
  // Throws std::runtime_error when the fonts cannot be found or read.
  TextShaper();
  ~TextShaper() override;
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  double width_at_one_point(std::string_view text, FontFace face) override;
  std::vector<double> prefix_widths_at_one_point(std::string_view text,
                                                 FontFace face) override;
  FontMetrics metrics() override { return metrics_; }

  // TEXT set in FACE, shaped the first time it is asked for.
  const ShapedText& shaped(std::string_view text, FontFace face);

  // The fonts the runs of the shaped texts name, by index.
  const std::vector<TextFont>& fonts() const { return fonts_; }

  // Whether any text so far needed Pango.
  bool used_pango() const { return pango_ != nullptr; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const {
      return std::hash<std::string_view>{}(s);
    }
  };
  using Cache =
      std::unordered_map<std::string, ShapedText, Hash, std::equal_to<>>;

  // Shapes TEXT with the chart font of FACE alone; false when it cannot.
  bool shape_alone(const std::string& text, FontFace face, ShapedText& out);
  // Whether the chart font of FACE has a glyph for C.
  bool covers(FontFace face, char32_t c);
  // The index of the font in PATH (face INDEX), opened the first time.
  int font_of(const std::string& path, int index);
  // Gives back what HarfBuzz holds.
  void release();

  ChartFontFiles files_;
  std::vector<TextFont> fonts_;
  hb_font_t* chart_fonts_[2] = {nullptr, nullptr};  // by FontFace
  hb_buffer_t* buffer_ = nullptr;  // one for every text, cleared between
  int chart_font_index_[2] = {0, 0};
  FontMetrics metrics_;
  Cache cache_[2];
  // By face, for each character of the Basic Multilingual Plane: 0 not yet
  // asked, 1 in the font, 2 not: the font's character map is searched once
  // for each character rather than for each time it is written.
  std::vector<unsigned char> covered_[2];
  std::unique_ptr<PangoShaper> pango_;
};

}  // namespace lin
