// The record fields that are text, as GEDCOM values: names split into their
// GEDCOM parts, the sex code, and code page 437 turned into UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "gedcom/stored_date.h"

namespace lin {

// TEXT (code page 437) in UTF-8, with the blanks at both ends dropped and
// runs of blanks made one. A zero byte reads as a blank; a control byte
// as the glyph the charts show for it.
std::string gedcom_text(std::string_view text);

// VALUE ready for a GEDCOM line: an "@" doubled wherever 5.5.1 asks it to
// be (everywhere), and where 7.0 does (at the start).
std::string escaped_value(std::string_view value, GedcomVersion version);

struct GedcomPersonName {
  std::string value;    // "Given /Surname/ Suffix", UTF-8; "" for no name
  std::string given;    // GIVN
  std::string surname;  // SURN
  std::string suffix;   // NSFX
};

// The record name FIELD ("Surname, Given" or "Surname, Given, Suffix") in
// its parts as split_stored_name reads them, the one rule the importer
// writes names by: a name without a comma is all given name, "Surname,"
// alone is a surname. A blank name, and the importer's "(no name)", are no
// name.
GedcomPersonName gedcom_name(std::string_view field);

// The record's sex code as GEDCOM's: "1" M, "2" F; a blank (or "0", "?")
// is U, unknown; any other code is U in 5.5.1 and X, neither, in 7.0.
std::string gedcom_sex(char sex, GedcomVersion version);

}  // namespace lin
