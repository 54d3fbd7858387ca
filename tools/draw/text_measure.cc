#include "draw/text_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "console/utf8.h"

namespace lin {

namespace {

// The offsets at which each UTF-8 character of TEXT starts, and its end.
std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!is_utf8_continuation(text[i])) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

std::vector<double> TextMeasure::prefix_widths_at_one_point(
    std::string_view text, FontFace face) {
  const std::vector<std::size_t> starts = character_starts(text);
  std::vector<double> widths;
  widths.reserve(starts.size());
  for (std::size_t end : starts) {
    widths.push_back(width_at_one_point(text.substr(0, end), face));
  }
  return widths;
}

FittedText fit_text(TextMeasure& measure, std::string_view text,
                    FontFace face, double size, double min_size,
                    double max_width) {
  if (text.empty() || max_width <= 0) return {};
  const double unit = measure.width_at_one_point(text, face);
  if (unit * size <= max_width) return {std::string(text), size, unit * size};
  if (unit * min_size <= max_width) {
    // In eighths of a point: a PDF holds one font for each size, and names
    // shrunk to every width would each bring their own.
    const double fitting =
        std::max(min_size, std::floor(max_width / unit * 8) / 8);
    return {std::string(text), fitting, unit * fitting};
  }
  // The longest cut that fits with the ellipsis after it, blanks before the
  // ellipsis left out.
  const std::vector<std::size_t> starts = character_starts(text);
  const std::vector<double> prefix =
      measure.prefix_widths_at_one_point(text, face);
  const double ellipsis = measure.width_at_one_point("\u2026", face);
  for (std::size_t k = starts.size() - 1; k-- > 1;) {
    std::size_t end = k;
    while (end > 0 && text[starts[end] - 1] == ' ') --end;
    if (end == 0) break;
    const double w = (prefix[end] + ellipsis) * min_size;
    if (w <= max_width) {
      return {std::string(text.substr(0, starts[end])) + "\u2026", min_size,
              w};
    }
  }
  return {};
}

}  // namespace lin
