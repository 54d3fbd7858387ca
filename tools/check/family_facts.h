// The family as the check of the data reads it: people with their names,
// sex and dated events, and families with their partners and children in
// order. A small model of its own, filled from the family store or from the
// chart files, so that the rules know neither.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lin {

// An event as the store keeps it: the tag, the date as written and what the
// writer worked out from it. Years are the calendar years of the common era
// (1 B.C. is 0, 2 B.C. is -1).
struct FactEvent {
  std::string tag;   // "BIRT", "CHR", "DEAT", "MARR"...
  std::string date;  // as written: "ABT 1890", "BEF 12 MAR 1890"
  // The years the date may fall in. Both absent: no date that can be read;
  // one absent: that side is open ("BEF 1890" has no earliest year).
  std::optional<int> year_from, year_to;
  // year * 10000 + month * 100 + day, month and day 0 where not given; read
  // only where it names a day or month of a date of one year.
  std::optional<std::int64_t> date_key;
};

struct FactPerson {
  std::string identifier;  // "I12" in the store, "12" in the chart files
  std::string name;        // "Ash, John", UTF-8
  char sex = ' ';          // 'M', 'F', or ' ' when not recorded
  std::vector<FactEvent> events;
};

struct FactChild {
  int person = 0;  // into FamilyFacts::people
  // A child by birth ("birth" or no pedigree stated), to whom the ages of
  // the parents at a birth apply; not an adopted, foster or step child.
  bool by_birth = true;
};

struct FactFamily {
  std::string identifier;           // "F3" in the store, "" in the chart files
  int husband = -1, wife = -1;      // into FamilyFacts::people, -1 for none
  std::vector<FactChild> children;  // in the family's order
  std::vector<FactEvent> events;
};

struct FamilyFacts {
  std::vector<FactPerson> people;
  std::vector<FactFamily> families;
};

// Whether the rules read events with TAG: births, christenings, baptisms,
// deaths, burials, cremations and marriages. The adapters keep no others.
bool rules_read_event(std::string_view tag);

// The days an event may have happened on, each as year * 10000 + month * 100
// + day (so that adding 10000 * N is N years later to the day); a month's
// last day is taken as its 31st. An absent side is open.
struct DateSpan {
  std::optional<std::int64_t> earliest, latest;
};

// The year of a day of a DateSpan.
constexpr std::int64_t year_of_day(std::int64_t day) {
  return day / 10000 - (day % 10000 < 0 ? 1 : 0);
}

// How far an approximate date (ABT, CAL, EST) may lie from the year it
// names, either side.
inline constexpr int kApproximateYears = 10;

// The days EVENT's date may fall on; nullopt when it has no date that can
// be read. The years give the span; a date key of a one-year date narrows
// it to the month or day; the date's first word widens it: ABT, CAL and EST
// by kApproximateYears either side, BEF and TO open its start, AFT and a
// FROM without TO open its end (a calendar escape before the word is passed
// over).
std::optional<DateSpan> date_span(const FactEvent& event);

}  // namespace lin
