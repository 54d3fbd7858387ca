#include "text/transliterate.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "console/cp437.h"
#include "console/utf8.h"
#include "text/combining_marks.h"
#include "text/latin_spelling.h"
#include "text/romanise.h"

namespace lin {

namespace {

struct Spelling {
  char32_t c;
  std::string_view latin;
};

// Letters and signs with no mark to take off and no place in code page 437,
// sorted by character.
constexpr Spelling kSpellings[] = {
    {0x00A0, " "},  {0x00A9, "(c)"}, {0x00AE, "(R)"}, {0x00B4, "'"},
    {0x00B8, ","},  {0x00BE, "3/4"}, {0x00D0, "D"},   {0x00D7, "x"},
    {0x00D8, "O"},  {0x00DE, "Th"},  {0x00F0, "d"},   {0x00F8, "o"},
    {0x00FE, "th"}, {0x0110, "D"},   {0x0111, "d"},   {0x0126, "H"},
    {0x0127, "h"},  {0x0131, "i"},   {0x0132, "IJ"},  {0x0133, "ij"},
    {0x0138, "k"},  {0x013F, "L"},   {0x0140, "l"},   {0x0141, "L"},
    {0x0142, "l"},  {0x0149, "'n"},  {0x014A, "N"},   {0x014B, "n"},
    {0x0152, "OE"}, {0x0153, "oe"},  {0x0166, "T"},   {0x0167, "t"},
    {0x017F, "s"},  {0x0180, "b"},   {0x018F, "E"},   {0x0197, "I"},
    {0x01C4, "DZ"}, {0x01C5, "Dz"},  {0x01C6, "dz"},  {0x01C7, "LJ"},
    {0x01C8, "Lj"}, {0x01C9, "lj"},  {0x01CA, "NJ"},  {0x01CB, "Nj"},
    {0x01CC, "nj"}, {0x01E4, "G"},   {0x01E5, "g"},   {0x01F1, "DZ"},
    {0x01F2, "Dz"}, {0x01F3, "dz"},  {0x0237, "j"},   {0x0259, "e"},
    {0x02B9, "'"},  {0x02BA, "\""},  {0x02BB, "'"},   {0x02BC, "'"},
    {0x02BE, "'"},  {0x02BF, "'"},   {0x02C6, "^"},   {0x02DC, "~"},
    {0x1E9E, "SS"}, {0x2018, "'"},   {0x2019, "'"},   {0x201A, ","},
    {0x201B, "'"},  {0x201C, "\""},  {0x201D, "\""},  {0x201E, "\""},
    {0x2020, "+"},  {0x2022, "*"},   {0x2026, "..."}, {0x2039, "<"},
    {0x203A, ">"},  {0x20AC, "EUR"}, {0x2122, "TM"},
};

static_assert(std::is_sorted(std::begin(kSpellings), std::end(kSpellings),
                             [](const Spelling& a, const Spelling& b) {
                               return a.c < b.c;
                             }));

bool is_invisible(char32_t c) {
  return c == 0x00AD || (c >= 0x200B && c <= 0x200F) ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
         c == 0xFEFF || (c >= 0xFE00 && c <= 0xFE0F);
}

bool is_space(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0x0085;
}

// The code page 437 byte of C when it is a printable one (the code page's
// glyphs for control bytes must never be written into a record, where they
// would reach the printer as control characters).
int printable_cp437(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  int b = unicode_to_cp437(c);
  if (b < 0x80 || b > 0xFE) return -1;
  return b;
}

std::string_view spelling(char32_t c) {
  auto end = std::end(kSpellings);
  auto it =
      std::lower_bound(std::begin(kSpellings), end, c,
                       [](const Spelling& s, char32_t x) { return s.c < x; });
  if (it != end && it->c == c) return it->latin;
  if (c >= 0x2010 && c <= 0x2015) return "-";
  if (c == 0x2212) return "-";
  return {};
}

bool is_letter_like(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0xC0;
}

bool is_capital(char32_t c) {
  if (c >= 'A' && c <= 'Z') return true;
  if (is_greek_or_cyrillic_capital(c)) return true;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return true;
  return false;
}

// The characters of TEXT with each letter and the marks after it composed
// where a precomposed letter exists.
std::vector<char32_t> composed_characters(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = next_utf8(text, &pos);
    if (is_combining_mark(c) && !out.empty()) {
      char32_t composed = compose_mark(out.back(), c);
      if (composed != 0) {
        out.back() = composed;
        continue;
      }
    }
    out.push_back(c);
  }
  return out;
}

// The base of C once every mark that code page 437 cannot show is taken
// off: "ǘ" keeps its diaeresis as "ü", "ź" becomes "z".
char32_t strip_marks(char32_t c) {
  for (int guard = 0; guard < 4; ++guard) {
    if (printable_cp437(c) >= 0) return c;
    MarkedParts parts = split_mark(c);
    if (parts.mark == 0) return c;
    c = parts.base;
  }
  return c;
}

// A Greek or Cyrillic letter without the marks its Latin spelling does not
// need ("ά" -> "α"; "й" stays, having a spelling of its own).
char32_t unmarked_letter(char32_t c) {
  for (int guard = 0; guard < 4; ++guard) {
    if (romanise_letter(c).data() != nullptr) return c;
    MarkedParts parts = split_mark(c);
    if (parts.mark == 0) return c;
    c = parts.base;
  }
  return c;
}

// True when the code page, the tables of Greek and Cyrillic or those of
// other signs spell C, or it goes without a spelling (a mark, a blank).
bool has_own_spelling(char32_t c) {
  if (is_combining_mark(c) || is_invisible(c) || is_space(c)) return true;
  if (c >= 0xFF01 && c <= 0xFF5E) return true;
  if (is_greek_or_cyrillic(c)) {
    return romanise_letter(unmarked_letter(c)).data() != nullptr;
  }
  const char32_t base = strip_marks(c);
  return printable_cp437(base) >= 0 || spelling(base).data() != nullptr;
}

// Where the run of characters from FROM that only ICU spells ends: with the
// marks among them, and the blanks between two of them, so that a name's
// words are spelled together ("王 小明").
std::size_t end_of_foreign_run(const std::vector<char32_t>& chars,
                               std::size_t from) {
  std::size_t end = from + 1;
  while (end < chars.size()) {
    const char32_t c = chars[end];
    if (!has_own_spelling(c) || is_combining_mark(c)) {
      ++end;
    } else if (is_space(c) && end + 1 < chars.size() &&
               !has_own_spelling(chars[end + 1])) {
      ++end;
    } else {
      break;
    }
  }
  return end;
}

void append_cp437(Cp437Text& out, const std::vector<char32_t>& chars,
                  bool through_icu);

// The run CHARS[FROM, END) spelled by ICU, then in the code page; each
// character that is still not spelled becomes "?".
void append_icu_spelling(Cp437Text& out, const std::vector<char32_t>& chars,
                         std::size_t from, std::size_t end) {
  std::string run;
  for (std::size_t i = from; i < end; ++i) put_utf8(run, chars[i]);
  const std::optional<std::string> latin = latin_spelling(run);
  if (latin) {
    append_cp437(out, composed_characters(*latin), false);
    return;
  }
  for (std::size_t i = from; i < end; ++i) {
    if (is_combining_mark(chars[i])) continue;
    const bool blank = is_space(chars[i]);
    out.text += blank ? ' ' : '?';
    if (!blank) ++out.unknown;
  }
}

// CHARS in the code page, appended to OUT; with THROUGH_ICU the characters
// no table of ours spells are spelled by ICU, else they become "?".
void append_cp437(Cp437Text& out, const std::vector<char32_t>& chars,
                  bool through_icu) {
  for (std::size_t i = 0; i < chars.size(); ++i) {
    char32_t c = chars[i];
    if (through_icu && !has_own_spelling(c)) {
      const std::size_t end = end_of_foreign_run(chars, i);
      append_icu_spelling(out, chars, i, end);
      i = end - 1;
      continue;
    }
    if (is_combining_mark(c) || is_invisible(c)) continue;
    if (is_space(c)) {
      out.text += ' ';
      continue;
    }
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;  // full-width ASCII
    if (is_greek_or_cyrillic(c)) {
      // Always spelled in Latin letters, even the few Greek letters code
      // page 437 has as mathematical signs: a name must read as one script.
      char32_t letter = unmarked_letter(c);
      std::string_view latin = romanise_letter(letter);
      if (latin.data() == nullptr) {
        out.text += '?';
        ++out.unknown;
        continue;
      }
      // Greek omicron and upsilon together sound, and are spelled, "ou".
      if ((letter == 0x03BF || letter == 0x039F) && i + 1 < chars.size()) {
        char32_t next = unmarked_letter(chars[i + 1]);
        if (next == 0x03C5 || next == 0x03A5) {
          out.text += letter == 0x039F ? (next == 0x03A5 ? "OU" : "Ou") : "ou";
          ++i;
          continue;
        }
      }
      // A capital spelled with two letters is all capitals inside a word
      // of capitals ("ЖУКОВ" -> "ZHUKOV"), else only its first letter.
      bool word_in_capitals = false;
      if (latin.size() > 1 && is_capital(letter)) {
        bool next_capital = i + 1 < chars.size() && is_capital(chars[i + 1]);
        bool next_letter = i + 1 < chars.size() && is_letter_like(chars[i + 1]);
        bool previous_capital = i > 0 && is_capital(chars[i - 1]);
        word_in_capitals = next_capital || (!next_letter && previous_capital);
      }
      for (char l : latin) {
        out.text += word_in_capitals && l >= 'a' && l <= 'z'
                        ? static_cast<char>(l - 'a' + 'A')
                        : l;
      }
      continue;
    }
    char32_t base = strip_marks(c);
    int b = printable_cp437(base);
    if (b >= 0) {
      out.text += static_cast<char>(b);
      continue;
    }
    std::string_view latin = spelling(base);
    if (latin.data() != nullptr) {
      out.text += latin;
      continue;
    }
    out.text += '?';
    ++out.unknown;
  }
}

}  // namespace

Cp437Text transliterate(std::string_view text) {
  Cp437Text out;
  // Most names, places and dates are plain printable ASCII, kept as they are.
  bool plain = true;
  for (char c : text) {
    if (c < 0x20 || c > 0x7E) {
      plain = false;
      break;
    }
  }
  if (plain) {
    out.text = text;
    return out;
  }
  std::vector<char32_t> chars = composed_characters(text);
  out.text.reserve(chars.size());
  append_cp437(out, chars, true);
  return out;
}

RecordForm record_form(std::string_view text, std::size_t width) {
  Cp437Text shown = transliterate(text);
  RecordForm form;
  form.cut = shown.text.size() > width;
  if (form.cut) shown.text.resize(width);
  form.text = std::move(shown.text);
  return form;
}

bool has_latin_form(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = next_utf8(text, &pos);
    if (c < 0x0370) continue;  // ASCII, Latin-1, Latin Extended, IPA, marks
    if (c >= 0x1E00 && c <= 0x1EFF) continue;  // Latin Extended Additional
    if (c >= 0x2000 && c <= 0x2BFF) continue;  // punctuation and signs
    if (c >= 0x2C60 && c <= 0x2C7F) continue;  // Latin Extended-C
    if (c >= 0xA720 && c <= 0xA7FF) continue;  // Latin Extended-D
    if (c >= 0xFB00 && c <= 0xFB06) continue;  // Latin ligatures
    if (c >= 0xFE00 && c <= 0xFE2F) continue;  // selectors, half marks
    if (c >= 0xFF01 && c <= 0xFF5E) continue;  // full-width ASCII
    if (c == 0xFEFF || c == kReplacementCharacter) continue;
    return false;
  }
  return true;
}

}  // namespace lin
