#include "gedcom/place_text.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(PlaceText, KeepsTheTownAndWhatElseFitsInTwentyCharacters) {
  struct Case {
    const char* gedcom;
    const char* record;
  };
  const Case cases[] = {
      {"Lyon, France", "Lyon, France"},
      {"Chicago, Cook County, Illinois, USA", "Chicago, Cook County"},
      {"Springfield, Sangamon County, Illinois, USA", "Springfield, USA"},
      {", , Ohio, USA", "Ohio, USA"},
      {"Llanfairpwllgwyngyllgogerychwyrndrobwll, Wales",
       "Llanfairpwllgwyngyll"},
      {"Łódź,Łódzkie",
       "L\xA2"
       "dz, L\xA2"
       "dzkie"},
      {"  ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gedcom);
    EXPECT_EQ(place_text(c.gedcom).text, c.record);
  }
}

}  // namespace
}  // namespace lin
