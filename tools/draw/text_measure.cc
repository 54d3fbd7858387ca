#include "draw/text_measure.h"

#include <vector>

namespace lin {

namespace {

// The offsets at which each UTF-8 character of TEXT starts, and its end.
std::vector<std::size_t> character_starts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      starts.push_back(i);
    }
  }
  starts.push_back(text.size());
  return starts;
}

}  // namespace

FittedText fit_text(TextMeasure& measure, std::string_view text,
                    FontFace face, double size, double min_size,
                    double max_width) {
  if (text.empty() || max_width <= 0) return {};
  const double unit = measure.width_at_one_point(text, face);
  if (unit * size <= max_width) return {std::string(text), size, unit * size};
  if (unit * min_size <= max_width) {
    const double fitting = max_width / unit;
    return {std::string(text), fitting, unit * fitting};
  }
  // The longest cut that fits, found by halving: a longer prefix is never
  // narrower.
  const std::vector<std::size_t> starts = character_starts(text);
  const std::string ellipsis = "\u2026";
  std::size_t low = 0;  // characters known to fit
  std::size_t high = starts.size() - 1;
  double width_low = 0;
  while (low < high) {
    const std::size_t mid = (low + high + 1) / 2;
    std::string cut = std::string(text.substr(0, starts[mid]));
    while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    const double w = measure.width_at_one_point(cut + ellipsis, face) * min_size;
    if (w <= max_width) {
      low = mid;
      width_low = w;
    } else {
      high = mid - 1;
    }
  }
  if (low == 0) return {};
  std::string cut = std::string(text.substr(0, starts[low]));
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  if (cut.empty()) return {};
  return {cut + ellipsis, min_size, width_low};
}

}  // namespace lin
