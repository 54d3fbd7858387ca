// Letters with combining marks: composing a letter and a following mark into
// one precomposed letter, and taking a precomposed letter apart again, by
// the canonical compositions of the Unicode character data.
#pragma once

namespace lin {

// The precomposed letter made of BASE and MARK, or 0 when there is none.
char32_t compose_mark(char32_t base, char32_t mark);

struct MarkedParts {
  char32_t base;
  char32_t mark;  // 0 when LETTER carries no mark
};

// The letter and the outermost mark LETTER is made of ("ǘ" -> "ü" + acute).
MarkedParts split_mark(char32_t letter);

// A combining mark that takes no room of its own (it belongs to the
// character before it).
bool is_combining_mark(char32_t c);

}  // namespace lin
