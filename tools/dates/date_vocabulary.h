// The words dates are written with, for every form the package reads and
// writes (GEDCOM dates, the 9 characters of a record's date field, dates
// typed into a form or on the command line): the months of the calendars
// GEDCOM names, and the qualifiers (about, before, between...) with
// GEDCOM's keyword for each, the five characters a record keeps before the
// year, and the words each form reads as them.
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace lin {

enum class DateCalendar { kGregorian, kHebrew, kFrench };

struct Month {
  std::string_view code;  // GEDCOM's: "JAN", "TSH", "VEND"
  std::string_view name;  // in full, for the Gregorian months only
  DateCalendar calendar;
};

// Every month GEDCOM knows, each calendar's in their order: January to
// December (the Julian calendar's too), the Hebrew months from Tishri, the
// French republican months from Vendemiaire (COMP: the complementary days).
inline constexpr std::array<Month, 38> kMonths = {{
    {"JAN", "JANUARY", DateCalendar::kGregorian},
    {"FEB", "FEBRUARY", DateCalendar::kGregorian},
    {"MAR", "MARCH", DateCalendar::kGregorian},
    {"APR", "APRIL", DateCalendar::kGregorian},
    {"MAY", "MAY", DateCalendar::kGregorian},
    {"JUN", "JUNE", DateCalendar::kGregorian},
    {"JUL", "JULY", DateCalendar::kGregorian},
    {"AUG", "AUGUST", DateCalendar::kGregorian},
    {"SEP", "SEPTEMBER", DateCalendar::kGregorian},
    {"OCT", "OCTOBER", DateCalendar::kGregorian},
    {"NOV", "NOVEMBER", DateCalendar::kGregorian},
    {"DEC", "DECEMBER", DateCalendar::kGregorian},
    {"TSH", "", DateCalendar::kHebrew},
    {"CSH", "", DateCalendar::kHebrew},
    {"KSL", "", DateCalendar::kHebrew},
    {"TVT", "", DateCalendar::kHebrew},
    {"SHV", "", DateCalendar::kHebrew},
    {"ADR", "", DateCalendar::kHebrew},
    {"ADS", "", DateCalendar::kHebrew},
    {"NSN", "", DateCalendar::kHebrew},
    {"IYR", "", DateCalendar::kHebrew},
    {"SVN", "", DateCalendar::kHebrew},
    {"TMZ", "", DateCalendar::kHebrew},
    {"AAV", "", DateCalendar::kHebrew},
    {"ELL", "", DateCalendar::kHebrew},
    {"VEND", "", DateCalendar::kFrench},
    {"BRUM", "", DateCalendar::kFrench},
    {"FRIM", "", DateCalendar::kFrench},
    {"NIVO", "", DateCalendar::kFrench},
    {"PLUV", "", DateCalendar::kFrench},
    {"VENT", "", DateCalendar::kFrench},
    {"GERM", "", DateCalendar::kFrench},
    {"FLOR", "", DateCalendar::kFrench},
    {"PRAI", "", DateCalendar::kFrench},
    {"MESS", "", DateCalendar::kFrench},
    {"THER", "", DateCalendar::kFrench},
    {"FRUC", "", DateCalendar::kFrench},
    {"COMP", "", DateCalendar::kFrench},
}};

// The months of CALENDAR, in their order.
constexpr std::span<const Month> months_of(DateCalendar calendar) {
  const std::span<const Month> all = kMonths;
  switch (calendar) {
    case DateCalendar::kGregorian:
      return all.subspan(0, 12);
    case DateCalendar::kHebrew:
      return all.subspan(12, 13);
    case DateCalendar::kFrench:
      return all.subspan(25, 13);
  }
  return {};
}

// 1 to 12 for the GEDCOM code of a Gregorian month ("MAR" is 3), else 0.
int gregorian_month_number(std::string_view code);

// CODE as a record keeps it: its first three letters, the first a capital
// ("Jan", "Tsh"; the French VEND and VENT are both "Ven").
inline std::string stored_month(std::string_view code) {
  std::string out(code.substr(0, 3));
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] + 32);
  }
  return out;
}

// What a date says besides its day, month and year, or in their place.
enum class DateKind {
  kNone,  // no date
  kExact,
  kAbout,
  kCalculated,
  kEstimated,
  kBefore,
  kAfter,
  kFrom,
  kTo,
  kRange,        // between two years
  kInterpreted,  // GEDCOM's INT: a date read from a phrase, as the date
  kBeforeEra,    // a year before the common era
  kChristening,  // a birth known only from the christening
  kBurial,       // a death known only from the burial
  kPhrase,       // not a date a reader knows: a text
};

struct Qualifier {
  DateKind kind;
  std::string_view keyword;  // GEDCOM's, "" where it has none
  std::string_view stored;   // the five characters a record's field keeps
                             // before the year, "" where it keeps none
};

// Each qualifier as GEDCOM writes it and as a record keeps it.
inline constexpr std::array<Qualifier, 12> kQualifiers = {{
    {DateKind::kAbout, "ABT", "abt. "},
    {DateKind::kCalculated, "CAL", "cal. "},
    {DateKind::kEstimated, "EST", "est. "},
    {DateKind::kBefore, "BEF", "bef. "},
    {DateKind::kAfter, "AFT", "aft. "},
    {DateKind::kFrom, "FROM", "from "},
    {DateKind::kTo, "TO", "to   "},
    {DateKind::kRange, "BET", ""},  // a record keeps "1880-1890"
    {DateKind::kInterpreted, "INT", ""},
    {DateKind::kBeforeEra, "", "B.C. "},
    {DateKind::kChristening, "", "chr. "},
    {DateKind::kBurial, "", "bur. "},
}};

// GEDCOM's keyword for KIND ("ABT", "BET", "INT"), or "".
std::string_view gedcom_keyword(DateKind kind);

// The kind GEDCOM's keyword WORD (in capitals) names, or kNone.
DateKind kind_of_keyword(std::string_view word);

// The five characters before the year by which a record's date field says
// KIND ("abt. ", "to   ", "B.C. ", "chr. "), or "".
std::string_view stored_prefix(DateKind kind);

// The forms that read qualifier words, each by its own rule.
enum DateForm : unsigned {
  // The first word of a GEDCOM date, one final full stop dropped.
  kGedcomDate = 1,
  // A word after the year of a GEDCOM date, as written.
  kGedcomEra = 2,
  // The start of a record's date field in capitals, a full stop after the
  // word optional, and no letter after that.
  kStoredDate = 4,
  // The first word of a typed date, one final full stop dropped.
  kTypedDate = 8,
};

struct QualifierWord {
  std::string_view word;  // in capitals
  DateKind kind;
  unsigned forms;  // the DateForms that read it
};

// Every word read as a qualifier, and which forms read it: the importer
// takes the synonyms files write, a record's field the importer's own
// forms and the capitals of older databases, a typed date the qualifiers
// of one date.
inline constexpr std::array<QualifierWord, 26> kQualifierWords = {{
    {"ABT", DateKind::kAbout, kGedcomDate | kStoredDate | kTypedDate},
    {"ABOUT", DateKind::kAbout, kGedcomDate | kStoredDate | kTypedDate},
    {"CIRCA", DateKind::kAbout, kGedcomDate | kStoredDate | kTypedDate},
    {"CA", DateKind::kAbout, kGedcomDate | kStoredDate | kTypedDate},
    {"C", DateKind::kAbout, kGedcomDate | kStoredDate | kTypedDate},
    {"~", DateKind::kAbout, kGedcomDate},
    {"CAL", DateKind::kCalculated, kGedcomDate | kStoredDate | kTypedDate},
    {"CALCULATED", DateKind::kCalculated, kGedcomDate | kTypedDate},
    {"EST", DateKind::kEstimated, kGedcomDate | kStoredDate | kTypedDate},
    {"ESTIMATED", DateKind::kEstimated, kGedcomDate | kTypedDate},
    {"BEF", DateKind::kBefore, kGedcomDate | kStoredDate | kTypedDate},
    {"BEFORE", DateKind::kBefore, kGedcomDate | kStoredDate | kTypedDate},
    {"AFT", DateKind::kAfter, kGedcomDate | kStoredDate | kTypedDate},
    {"AFTER", DateKind::kAfter, kGedcomDate | kStoredDate | kTypedDate},
    {"FROM", DateKind::kFrom, kGedcomDate | kStoredDate | kTypedDate},
    {"TO", DateKind::kTo, kGedcomDate | kStoredDate | kTypedDate},
    {"BET", DateKind::kRange, kGedcomDate},
    {"BETWEEN", DateKind::kRange, kGedcomDate},
    {"INT", DateKind::kInterpreted, kGedcomDate},
    {"CHR", DateKind::kChristening, kStoredDate},
    {"BUR", DateKind::kBurial, kStoredDate},
    {"BC", DateKind::kBeforeEra, kGedcomEra | kStoredDate},
    {"BCE", DateKind::kBeforeEra, kGedcomEra | kStoredDate},
    {"B.C", DateKind::kBeforeEra, kStoredDate},
    {"B.C.", DateKind::kBeforeEra, kGedcomEra},
    {"B.C.E.", DateKind::kBeforeEra, kGedcomEra},
}};

// The words of kQualifierWords that FORM reads, in the table's order.
template <unsigned Form>
constexpr auto qualifier_words_read_in() {
  constexpr auto n = static_cast<std::size_t>(
      std::count_if(kQualifierWords.begin(), kQualifierWords.end(),
                    [](const QualifierWord& q) { return (q.forms & Form); }));
  std::array<QualifierWord, n> out{};
  std::size_t k = 0;
  for (const QualifierWord& q : kQualifierWords) {
    if ((q.forms & Form) != 0) out[k++] = q;
  }
  return out;
}

// The kind the whole word WORD names where FORM reads it (kGedcomDate,
// kGedcomEra or kTypedDate, after the form's own full stop is dropped), or
// kNone.
DateKind qualifier_named(std::string_view word, DateForm form);

}  // namespace lin
