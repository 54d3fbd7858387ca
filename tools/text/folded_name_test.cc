#include "text/folded_name.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(FoldedName, CaseAndAccentsAreTakenAway) {
  struct Case {
    const char* name;
    const char* folded;
  };
  const Case cases[] = {
      {"ASH, John", "ash, john"},
      {"  Ash,   John ", "ash, john"},
      {"MÜLLER, Anna", "muller, anna"},
      {"Mu\xCC\x88ller, Anna", "muller, anna"},  // u and a combining mark
      {"Zieliński, Łucja", "zielinski, lucja"},
      {"Øberg, Åse", "oberg, ase"},
      {"STRASSE", "strasse"},
      {"Straße", "strasse"},
      {"Παπαδόπουλος", "παπαδοπουλοσ"},
      {"ЖУКОВ, Пётр", "жуков, петр"},
      {"王 小明", "王 小明"},
      {"Ash\xff", "Ash\xff"},  // not UTF-8: kept as it is
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(folded_name(c.name), c.folded);
  }
}

}  // namespace
}  // namespace lin
