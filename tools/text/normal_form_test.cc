#include "text/normal_form.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(ComposedText, KeepsTextInOneFormWhateverWayItWasTyped) {
  struct Case {
    const char* what;
    const char* text;
    const char* composed;
  };
  const Case cases[] = {
      {"ASCII", "Ash, John", "Ash, John"},
      {"already composed", "Kraków", "Kraków"},
      {"a letter and a combining acute", "Krako\u0301w", "Kraków"},
      {"two marks in canonical order", "a\u0323\u0302", "\u1EAD"},
      {"marks typed in the other order", "a\u0302\u0323", "\u1EAD"},
      {"a mark with no letter to join", "\u0301x", "\u0301x"},
      {"Hangul jamo become a syllable", "\u1100\u1161", "\uAC00"},
      {"a letter excluded from composition grows", "\u0958", "\u0915\u093C"},
      {"Han as it is", "王 小明", "王 小明"},
      {"a malformed byte", "a\xff", "a\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(composed_text(c.text), c.composed);
  }
}

}  // namespace
}  // namespace lin
