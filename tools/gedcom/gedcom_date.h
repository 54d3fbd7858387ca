// GEDCOM dates as the 9 characters of a record's date field: the four-digit
// year always at characters 6 to 9, the day and month or a short qualifier
// before it ("12Mar1890", "  Mar1890", "abt. 1890", "1880-1890").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lin {

enum class DateReading {
  kNone,      // no date given
  kFull,      // read as given
  kYearOnly,  // a form not understood, but one plain year in it
  kUnread,    // nothing readable: left blank
};

struct RecordDate {
  std::string text;  // 9 characters, or "" for none
  DateReading reading = DateReading::kNone;
};

// How a date taken from another event than the one the field names is
// marked: a christening for a birth, a burial for a death.
enum class DateStandIn { kNone, kChristening, kBurial };

// The record form of the GEDCOM date VALUE (5.5, 5.5.1 or 7.0):
// - exact dates: day right-aligned in characters 1-2, the month's
//   three-letter abbreviation in 3-5, the year in 6-9;
// - ABT, CAL, EST, BEF, AFT, FROM, TO: "abt. ", "cal. ", "est. ", "bef. ",
//   "aft. ", "from ", "to   " before the year (day and month then make way);
// - BET ... AND ... and FROM ... TO ...: "1880-1890", the later year at 6-9;
//   a second year written with fewer digits takes the first one's century
//   ("BET 1671 AND 74" -> "1671-1674");
// - years before the common era: "B.C. " before the year;
// - years below 1000 with leading zeros ("0849");
// - Julian dates as written, with the later year of a dual year
//   ("1690/91" -> 1691); Hebrew and French republican dates with their own
//   month codes and year.
// STAND_IN marks a date taken from a christening ("chr. ") or burial
// ("bur. ") in place of any other qualifier.
RecordDate record_date(std::string_view value,
                       DateStandIn stand_in = DateStandIn::kNone);

// What the family store keeps of a date besides its text (doc/store.md):
// a key that sorts dates, year * 10000 + month * 100 + day (0 for a month
// or day not given; the year astronomical before the common era, 1 BC being
// 0), and the first and last year the date may fall in. None of them for a
// date that names no year.
struct DateFields {
  std::optional<std::int64_t> key;
  std::optional<int> year_from, year_to;
};

// The fields of the GEDCOM date VALUE, read by the grammar record_date
// reads:
// - an exact date, ABT, CAL, EST and INT: both years the date's own;
// - BEF and TO: only the last year; AFT and FROM alone: only the first;
// - BET ... AND ... and FROM ... TO ...: the first year of the one and the
//   last of the other, the key the earlier date's;
// - Julian dates: the key of the Gregorian day when day and month are
//   given, the year as written (the later of a dual year) otherwise;
//   Hebrew and French republican dates: the Gregorian years they overlap,
//   the key the first of them;
// - a form that is no GEDCOM date but holds one plain year: that year.
DateFields date_fields(std::string_view value);

}  // namespace lin
