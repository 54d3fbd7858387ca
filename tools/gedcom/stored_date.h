// The date fields of the records read back into dates: the 9-character
// texts the importer and the editor write ("12Mar1890", "abt. 1890",
// "1880-1890", "chr. 1890"), the capitals of older databases ("23MAY1872",
// "AFT1698"), and their GEDCOM date values.
#pragma once

#include <string>
#include <string_view>

#include "dates/date_vocabulary.h"

namespace lin {

enum class GedcomVersion { k551, k70 };

struct StoredDate {
  // kNone for a blank field; kRange from year to later_year; kPhrase for a
  // text this reader does not know as a date, which phrase holds. Never
  // kInterpreted.
  using Kind = DateKind;
  Kind kind = Kind::kNone;
  DateCalendar calendar = DateCalendar::kGregorian;
  int day = 0;        // 0 when not given
  std::string month;  // GEDCOM code ("MAR", "TSH", "VEND"), "" when not given
  int year = 0;       // for a phrase, the year in characters 6 to 9, or 0
  int later_year = 0;
  std::string phrase;  // the field without the blanks around it
};

// The date FIELD holds, without regard to case or to the blanks around it.
// A text that is none of the forms above reads as a phrase.
StoredDate read_stored_date(std::string_view field);

// FIELD kept as a phrase even when it reads as a date: for a field that
// holds a form meant for another one (a burial date as a birth).
StoredDate phrase_date(std::string_view field);

struct GedcomDateValue {
  std::string value;   // the DATE line's value; may be "" in 7.0
  std::string phrase;  // 7.0 only: the PHRASE under it, "" for none
};

// DATE as GEDCOM writes it in VERSION: "12 MAR 1890", "ABT 1890",
// "BET 1880 AND 1890", "@#DHEBREW@ 1 TSH 5650" (7.0: "HEBREW 1 TSH 5650"),
// "44 B.C." (7.0: "44 BCE"). A christening or burial stand-in gives its
// date alone; the caller names the event. A phrase keeps its text: in
// 5.5.1 "(text)", or "INT 1890 (text)" when characters 6 to 9 hold a year;
// in 7.0 the year or nothing as the value, the text as its PHRASE.
// REQUIRES: date.kind != Kind::kNone.
GedcomDateValue gedcom_date(const StoredDate& date, GedcomVersion version);

}  // namespace lin
