// The charts' text through Pango: DejaVu Sans (found by fontconfig),
// shaped for every script, measured for the layouts and drawn by the PDF
// and PNG renderers, unhinted so that a width measured at one size holds in
// proportion at every other and on every surface.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "draw/chart_layout.h"
#include "draw/text_measure.h"

typedef struct _cairo cairo_t;

namespace lin {

class PangoText : public TextMeasure {
 public:
  // Throws std::runtime_error when no font can be set up.
  PangoText();
  ~PangoText() override;
  PangoText(const PangoText&) = delete;
  PangoText& operator=(const PangoText&) = delete;

  double width_at_one_point(std::string_view text, FontFace face) override;
  std::vector<double> prefix_widths_at_one_point(std::string_view text,
                                                 FontFace face) override;
  FontMetrics metrics() override { return metrics_; }

  // Draws TEXT on CR (in the chart's points), its width held to the one
  // measured.
  void draw(cairo_t* cr, const ChartText& text);

 private:
  struct Pango;
  std::unique_ptr<Pango> pango_;
  FontMetrics metrics_;
  // Every text shaped once, at the measuring size: drawn scaled from it.
  struct Shaped;
  Shaped& shaped(std::string_view text, FontFace face);
  std::unordered_map<std::string, std::unique_ptr<Shaped>> shaped_[2];
};

}  // namespace lin
