#include "gedcom/ansel.h"

#include <array>

#include "console/utf8.h"
#include "text/combining_marks.h"

namespace lin {

namespace {

// 0xA0-0xDF: the spacing letters and signs (0 where none is defined). 0xC7
// and 0xCF are both the sharp s: later ANSEL tables put it at 0xC7, the
// genealogy tables at 0xCF; 0xCD and 0xCE are the genealogy tables' midline
// e and o.
constexpr std::array<char32_t, 64> kSpacing = {
    0,      0x0141, 0x00D8, 0x0110, 0x00DE, 0x00C6, 0x0152, 0x02B9,  // A0
    0x00B7, 0x266D, 0x00AE, 0x00B1, 0x01A0, 0x01AF, 0x02BC, 0,       // A8
    0x02BB, 0x0142, 0x00F8, 0x0111, 0x00FE, 0x00E6, 0x0153, 0x02BA,  // B0
    0x0131, 0x00A3, 0x00F0, 0,      0x01A1, 0x01B0, 0x25A1, 0x25A0,  // B8
    0x00B0, 0x2113, 0x2117, 0x00A9, 0x266F, 0x00BF, 0x00A1, 0x00DF,  // C0
    0x20AC, 0,      0,      0,      0,      0x0065, 0x006F, 0x00DF,  // C8
    0,      0,      0,      0,      0,      0,      0,      0,       // D0
    0,      0,      0,      0,      0,      0,      0,      0,       // D8
};

// 0xE0-0xFF: the combining marks.
constexpr std::array<char32_t, 32> kMarks = {
    0x0309, 0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0306, 0x0307,  // E0
    0x0308, 0x030C, 0x030A, 0xFE20, 0xFE21, 0x0315, 0x030B, 0x0310,  // E8
    0x0327, 0x0328, 0x0323, 0x0324, 0x0325, 0x0333, 0x0332, 0x0326,  // F0
    0x031C, 0x032E, 0xFE22, 0xFE23, 0,      0,      0x0313, 0,       // F8
};

// The letter and marks collected so far, written out when the next letter
// begins: at most a handful of marks are kept, more are dropped.
struct PendingLetter {
  char32_t base = 0;
  std::array<char32_t, 8> marks{};
  std::size_t mark_count = 0;
};

void write_letter(std::string& out, const PendingLetter& p) {
  char32_t letter = p.base;
  std::size_t i = 0;
  for (; i < p.mark_count; ++i) {
    char32_t composed = compose_mark(letter, p.marks[i]);
    if (composed == 0) break;
    letter = composed;
  }
  put_utf8(out, letter);
  for (; i < p.mark_count; ++i) put_utf8(out, p.marks[i]);
}

}  // namespace

std::string ansel_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  PendingLetter pending;
  for (unsigned char b : text) {
    if (b >= 0xE0) {
      char32_t mark = kMarks[b - 0xE0];
      if (mark == 0) {
        put_utf8(out, kReplacementCharacter);
      } else if (pending.mark_count < pending.marks.size()) {
        pending.marks[pending.mark_count++] = mark;
      }
      continue;
    }
    // 0x88 and 0x89 only bracket a title's words that sorting skips.
    if (b == 0x88 || b == 0x89) continue;
    char32_t c = b < 0x80    ? char32_t{b}
                 : b == 0x8D ? char32_t{0x200D}  // zero width joiner
                 : b == 0x8E ? char32_t{0x200C}  // zero width non-joiner
                 : b < 0xA0  ? kReplacementCharacter
                             : kSpacing[b - 0xA0];
    if (c == 0) c = kReplacementCharacter;
    if (pending.mark_count > 0 && c < 0x20) {
      // Marks before a line end belong to no letter: they stay on their
      // line, and the line end stays a line end.
      for (std::size_t i = 0; i < pending.mark_count; ++i) {
        put_utf8(out, pending.marks[i]);
      }
      pending.mark_count = 0;
    }
    if (pending.mark_count == 0) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        put_utf8(out, c);
      }
      continue;
    }
    pending.base = c;
    write_letter(out, pending);
    pending.mark_count = 0;
  }
  for (std::size_t i = 0; i < pending.mark_count; ++i) {
    put_utf8(out, pending.marks[i]);
  }
  return out;
}

}  // namespace lin
