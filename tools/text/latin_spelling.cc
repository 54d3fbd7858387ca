#include "text/latin_spelling.h"

#include "console/utf8.h"
#include "text/unicode_library.h"
#include "text/utf16.h"

namespace lin {

namespace {

// Every script into Latin, then the Latin letters ICU gives with marks (the
// tones of pinyin, the dots of Arabic transcription) into ASCII.
constexpr char16_t kTransform[] = u"Any-Latin; Latin-ASCII";

// The transliterator, made once (that takes a good part of a second) and
// kept until the program ends; null when ICU has none.
UTransliterator* transliterator() {
  static UTransliterator* made = []() -> UTransliterator* {
    const TransformLibrary* library = transform_library();
    if (library == nullptr) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    UTransliterator* t = library->open(
        kTransform, static_cast<int32_t>(std::size(kTransform) - 1),
        UTRANS_FORWARD, nullptr, 0, &where, &status);
    return U_SUCCESS(status) ? t : nullptr;
  }();
  return made;
}

bool is_word_start(const std::string& text, std::size_t at) {
  return at == 0 || text[at - 1] == ' ' || text[at - 1] == '-';
}

}  // namespace

std::optional<std::string> latin_spelling(std::string_view text) {
  UTransliterator* t = transliterator();
  if (t == nullptr) return std::nullopt;
  std::u16string buffer = to_utf16(text);
  // A script's spelling may be several times as long as its text.
  std::u16string work;
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = 0;
  for (std::size_t room = buffer.size() * 4 + 16;; room *= 2) {
    work = buffer;
    work.resize(room);
    length = static_cast<int32_t>(buffer.size());
    int32_t limit = length;
    status = U_ZERO_ERROR;
    transform_library()->transform(t, work.data(), &length,
                                   static_cast<int32_t>(room), 0, &limit,
                                   &status);
    if (status != U_BUFFER_OVERFLOW_ERROR || room > (1u << 20)) break;
  }
  if (U_FAILURE(status)) return std::nullopt;
  work.resize(static_cast<std::size_t>(length));
  std::string latin = from_utf16(work);

  // A script without capitals (its first letter neither capital nor small)
  // gives words that begin with a capital.
  std::size_t pos = 0;
  const char32_t first = text.empty() ? 0 : next_utf8(text, &pos);
  if (unicode_library().char_type(static_cast<UChar32>(first)) ==
      U_OTHER_LETTER) {
    for (std::size_t i = 0; i < latin.size(); ++i) {
      if (latin[i] >= 'a' && latin[i] <= 'z' && is_word_start(latin, i)) {
        latin[i] = static_cast<char>(latin[i] - 'a' + 'A');
      }
    }
  }
  return latin;
}

}  // namespace lin
