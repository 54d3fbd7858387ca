#include "gedcom/place_text.h"

#include <vector>

#include "console/text.h"
#include "text/transliterate.h"

namespace lin {

PlaceText place_text(std::string_view value) {
  PlaceText out;
  Cp437Text shown = transliterate(value);
  std::vector<std::string> parts;
  std::size_t pos = 0;
  const std::string& text = shown.text;
  while (pos <= text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    std::string part = collapse_blanks(std::string_view(text).substr(pos, comma - pos));
    if (!part.empty()) parts.push_back(part);
    pos = comma + 1;
  }
  if (parts.empty()) return out;
  out.text = parts[0].substr(0, kPlaceWidth);
  while (!out.text.empty() && out.text.back() == ' ') out.text.pop_back();
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (out.text.size() + 2 + parts[i].size() <=
        static_cast<std::size_t>(kPlaceWidth)) {
      out.text += ", " + parts[i];
    }
  }
  out.unknown = shown.unknown;
  return out;
}

}  // namespace lin
