#include "gedcom/gedcom_date.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(RecordDate, PutsTheYearAtCharactersSixToNine) {
  struct Case {
    const char* gedcom;
    const char* record;
    DateReading reading;
  };
  const Case cases[] = {
      {"12 MAR 1890", "12Mar1890", DateReading::kFull},
      {"5 mar 1890", " 5Mar1890", DateReading::kFull},
      {"MAR 1890", "  Mar1890", DateReading::kFull},
      {"1890", "     1890", DateReading::kFull},
      {"856", "     0856", DateReading::kFull},
      {"12 MAY 849", "12May0849", DateReading::kFull},
      {"ABT 1890", "abt. 1890", DateReading::kFull},
      {"ABT 12 MAR 1890", "abt. 1890", DateReading::kFull},
      {"CAL 1890", "cal. 1890", DateReading::kFull},
      {"EST MAR 1890", "est. 1890", DateReading::kFull},
      {"BEF 1890", "bef. 1890", DateReading::kFull},
      {"AFT 2 JAN 1890", "aft. 1890", DateReading::kFull},
      {"BET 1880 AND 1890", "1880-1890", DateReading::kFull},
      {"BET MAR 1880 AND 1 JUN 1880", "     1880", DateReading::kFull},
      {"FROM 1880 TO 1890", "1880-1890", DateReading::kFull},
      {"FROM 1880", "from 1880", DateReading::kFull},
      {"TO 1890", "to   1890", DateReading::kFull},
      {"INT 1890 (the family bible)", "     1890", DateReading::kFull},
      {"@#DJULIAN@ 11 FEB 1690/91", "11Feb1691", DateReading::kFull},
      {"12 FEB 1370/71", "12Feb1371", DateReading::kFull},
      {"1699/00", "     1700", DateReading::kFull},
      {"1699/1700", "     1700", DateReading::kFull},
      {"BET OCT 1671 AND 74", "1671-1674", DateReading::kFull},
      {"BET 1698 AND 02", "1698-1702", DateReading::kFull},
      {"FROM 1890 TO 1880", "1880-1890", DateReading::kFull},
      {"JULIAN 11 FEB 1690", "11Feb1690", DateReading::kFull},
      {"@#DHEBREW@ 1 TSH 5650", " 1Tsh5650", DateReading::kFull},
      {"@#DFRENCH R@ 3 VEND 12", " 3Ven0012", DateReading::kFull},
      {"44 BC", "B.C. 0044", DateReading::kFull},
      {"ABOUT 1890", "abt. 1890", DateReading::kFull},
      {"1890-03-12", "12Mar1890", DateReading::kFull},
      {"12.03.1890", "12Mar1890", DateReading::kFull},
      {"March 12th, 1890", "     1890", DateReading::kYearOnly},
      {"12/3/1890", "     1890", DateReading::kYearOnly},
      {"(stillborn)", "", DateReading::kUnread},
      {"1890 or 1891", "", DateReading::kUnread},
      {"40 MAR 1890", "     1890", DateReading::kYearOnly},
      {"12 MAR 18901", "", DateReading::kUnread},
      {"", "", DateReading::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gedcom);
    RecordDate d = record_date(c.gedcom);
    EXPECT_EQ(d.text, c.record);
    EXPECT_EQ(d.reading, c.reading);
  }
}

TEST(RecordDate, MarksADateTakenFromAnotherEvent) {
  EXPECT_EQ(record_date("14 JUL 1890", DateStandIn::kChristening).text,
            "chr. 1890");
  EXPECT_EQ(record_date("ABT 1961", DateStandIn::kBurial).text, "bur. 1961");
  EXPECT_EQ(record_date("", DateStandIn::kBurial).text, "");
}

}  // namespace
}  // namespace lin
