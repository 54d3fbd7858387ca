#include "maintain/message_text.h"

#include <cctype>

namespace lin {

std::string as_sentence(std::string_view message) {
  std::string text(message);
  if (!text.empty()) {
    text[0] =
        static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  }
  return text;
}

}  // namespace lin
