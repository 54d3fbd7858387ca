#include "check/family_facts.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

constexpr std::int64_t kOpen = -1;  // a side with no bound, in the cases

TEST(DateSpan, YearsKeyAndQualifierGiveTheDaysADateMayFallOn) {
  struct Case {
    const char* what;
    FactEvent event;
    std::int64_t earliest, latest;
  };
  const Case cases[] = {
      {"a day",
       {"BIRT", "12 MAR 1890", 1890, 1890, 18900312},
       18900312,
       18900312},
      {"a month",
       {"BIRT", "MAR 1890", 1890, 1890, 18900300},
       18900301,
       18900331},
      {"a year", {"BIRT", "1890", 1890, 1890, 18900000}, 18900101, 18901231},
      {"a year without a key",
       {"BIRT", "1890", 1890, 1890, {}},
       18900101,
       18901231},
      {"a key of another year is not read",
       {"BIRT", "1890", 1890, 1890, 17000312},
       18900101,
       18901231},
      {"a range of years",
       {"BIRT", "BET 1880 AND 1890", 1880, 1890, 18800000},
       18800101,
       18901231},
      {"a period",
       {"RESI", "FROM 1880 TO 1890", 1880, 1890, {}},
       18800101,
       18901231},
      {"about, either side",
       {"BIRT", "ABT 1890", 1890, 1890, 18900000},
       18800101,
       19001231},
      {"calculated", {"BIRT", "cal 1890", 1890, 1890, {}}, 18800101, 19001231},
      {"estimated, in another calendar",
       {"BIRT", "@#DJULIAN@ EST 1690", 1690, 1690, {}},
       16800101,
       17001231},
      {"before, as the years say",
       {"BIRT", "BEF 1890", {}, 1890, {}},
       kOpen,
       18901231},
      {"before, though given one year",
       {"BIRT", "BEF 1890", 1890, 1890, {}},
       kOpen,
       18901231},
      {"before a day",
       {"BIRT", "BEF 12 MAR 1890", 1890, 1890, 18900312},
       kOpen,
       18900312},
      {"to", {"BIRT", "TO 1890", 1890, 1890, {}}, kOpen, 18901231},
      {"after, though given one year",
       {"BIRT", "AFT 1890", 1890, 1890, {}},
       18900101,
       kOpen},
      {"from alone", {"BIRT", "FROM 1890", 1890, {}, {}}, 18900101, kOpen},
      {"before the common era",
       {"BIRT", "44 B.C.", -43, -43, {}},
       -429899,
       -428769},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<DateSpan> span = date_span(c.event);
    ASSERT_TRUE(span.has_value());
    EXPECT_EQ(span->earliest.value_or(kOpen), c.earliest);
    EXPECT_EQ(span->latest.value_or(kOpen), c.latest);
  }
  EXPECT_FALSE(date_span({"BIRT", "(in the war)", {}, {}, {}}));
  EXPECT_FALSE(date_span({"BIRT", "", {}, {}, 18900312}));
}

TEST(DateSpan, ADayOfANegativeYearHasThatYear) {
  EXPECT_EQ(year_of_day(-429685), -43);  // 15 March 44 B.C.
  EXPECT_EQ(year_of_day(-430000), -43);
  EXPECT_EQ(year_of_day(18900312), 1890);
  EXPECT_EQ(year_of_day(101), 0);
}

}  // namespace
}  // namespace lin
