/*
 * Checks read_typed_date through two tables, one of accepted texts with their stored form and one
 * of refused texts with the exact message, and then the overload that compares with a stored date.
 * The expected strings include the padding blanks, so a shift in the columns fails a test.
 */
#include "maintain/typed_date.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(ReadTypedDate, StoresTheImportersForm) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  // Numeric dates are read day first unless the year leads. A range typed backwards is stored with
  // the earlier year first.
  const Case cases[] = {
      {"12 MAR 1890", "12Mar1890"},
      {"12 mar 1890", "12Mar1890"},
      {"12.3.1890", "12Mar1890"},
      {"3/12/1890", " 3Dec1890"},
      {"1890-03-12", "12Mar1890"},
      {"Mar 1890", "  Mar1890"},
      {"march 1890", "  Mar1890"},
      {"1890", "     1890"},
      {"abt 1890", "abt. 1890"},
      {"ABT. 1890", "abt. 1890"},
      {"bef 1890", "bef. 1890"},
      {"aft 1890", "aft. 1890"},
      {"est 1890", "est. 1890"},
      {"1880-1890", "1880-1890"},
      {"1890 - 1880", "1880-1890"},
      {"29 Feb 1896", "29Feb1896"},
      {"29 feb 2000", "29Feb2000"},
      {" 5 Jan 987 ", " 5Jan0987"},
      // What a form shows of a stored date reads back as stored.
      {"12Mar1890", "12Mar1890"},
      {"Mar1890", "  Mar1890"},
      {"abt.1890", "abt. 1890"},
      {"", ""},
      {"   ", ""},
  };
  for (const Case& c : cases) {
    // Names the typed text in a failure, as all rows share the same checks.
    SCOPED_TRACE(c.typed);
    TypedDate d = read_typed_date(c.typed);
    EXPECT_TRUE(d.ok) << d.reason;
    EXPECT_EQ(d.stored, c.stored);
  }
}

TEST(ReadTypedDate, SaysWhyADateCannotBeRead) {
  struct Case {
    const char* typed;
    const char* reason;
  };
  // A text with several faults reports the first one checked: year, then month, then day. Words
  // from the text appear in capitals, hence "MRZ".
  const Case cases[] = {
      {"13.13.1890", "there is no month 13"},
      {"31 Apr 1890", "there is no day 31 in Apr 1890"},
      {"29 Feb 1900", "there is no day 29 in Feb 1900"},
      {"12 Mrz 1890", "\"MRZ\" is not a month"},
      {"12 Mar 90", "write the year in full, as in 1890"},
      {"12 Mar 18900", "\"18900\" is not a year"},
      {"soon", "cannot read \"soon\" as a date"},
      {"1 2 3 4 1890", "cannot read \"1 2 3 4 1890\" as a date"},
      {"abt 1880-1890", "cannot read \"abt 1880-1890\" as a date"},
      {"12 Mar 1890\x1b", "cannot read \"12 Mar 1890?\" as a date"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TypedDate d = read_typed_date(c.typed);
    EXPECT_FALSE(d.ok);
    EXPECT_EQ(d.reason, c.reason);
    // A refused date must not leave a partial value behind.
    EXPECT_EQ(d.stored, "");
  }
}

TEST(ReadTypedDate, KeepsAStoredDateShownBackUnchanged) {
  // Accepted only because it equals the stored text; with 1891 below, the same form reaches the
  // reader and is refused.
  EXPECT_EQ(read_typed_date("chr. 1890", "chr. 1890").stored, "chr. 1890");
  EXPECT_EQ(read_typed_date("Mar1890", "  Mar1890").stored, "  Mar1890");
  EXPECT_EQ(read_typed_date("Apr 1890", "  Mar1890").stored, "  Apr1890");
  EXPECT_FALSE(read_typed_date("chr. 1891", "chr. 1890").ok);
  // Emptying the field removes the date instead of keeping the old one.
  EXPECT_EQ(read_typed_date("", "  Mar1890").stored, "");
}

}  // namespace
}  // namespace lin
