#include "dates/date_vocabulary.h"

#include <gtest/gtest.h>

#include <string>

namespace lin {
namespace {

TEST(DateVocabulary, EachQualifierIsReadBackAsItIsWritten) {
  for (const Qualifier& q : kQualifiers) {
    SCOPED_TRACE(std::string(q.keyword) + "/" + std::string(q.stored));
    if (!q.keyword.empty()) {
      EXPECT_EQ(kind_of_keyword(q.keyword), q.kind);
      EXPECT_EQ(qualifier_named(q.keyword, kGedcomDate), q.kind);
    }
    if (q.stored.empty()) continue;
    // "abt. " is read by its word, "ABT", and a full stop.
    ASSERT_EQ(q.stored.size(), 5u);
    std::string word;
    for (char c : q.stored.substr(0, q.stored.find(' '))) {
      word += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    if (word.back() == '.') word.pop_back();
    bool read = false;
    for (const QualifierWord& w : kQualifierWords) {
      read = read || ((w.forms & kStoredDate) != 0 && w.word == word &&
                      w.kind == q.kind);
    }
    EXPECT_TRUE(read) << word;
  }
}

TEST(DateVocabulary, MonthsByCalendarAndAsRecordsKeepThem) {
  EXPECT_EQ(months_of(DateCalendar::kGregorian).size(), 12u);
  EXPECT_EQ(months_of(DateCalendar::kHebrew).front().code, "TSH");
  EXPECT_EQ(months_of(DateCalendar::kFrench).back().code, "COMP");
  std::size_t all = 0;
  for (DateCalendar c : {DateCalendar::kGregorian, DateCalendar::kHebrew,
                         DateCalendar::kFrench}) {
    for (const Month& m : months_of(c)) EXPECT_EQ(m.calendar, c) << m.code;
    all += months_of(c).size();
  }
  EXPECT_EQ(all, kMonths.size());
  EXPECT_EQ(gregorian_month_number("MAR"), 3);
  EXPECT_EQ(gregorian_month_number("TSH"), 0);
  EXPECT_EQ(stored_month("SEP"), "Sep");
  EXPECT_EQ(stored_month("VENT"), "Ven");
}

}  // namespace
}  // namespace lin
