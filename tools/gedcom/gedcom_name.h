// The name of an individual as the records hold it: "Surname, Given" in code
// page 437, at most 26 characters, taken from the name variant that can be
// shown best.
#pragma once

#include <span>
#include <string>

#include "gedcom/gedcom_model.h"

namespace lin {

inline constexpr int kNameWidth = 26;

struct RecordName {
  std::string text;  // code page 437, no runs of blanks, at most 26 long
  int unknown = 0;   // characters that became "?"
};

// The record name from an individual's NAMES in file order. The first name
// is used unless its letters are of a script with no Latin form (Cyrillic,
// Greek, Chinese...) and a later variant (ROMN, TRAN, another NAME) is in
// Latin letters; a name still in another script is transliterated. The
// form is "Surname, Title Given Suffix" ("Willis, William Columbia Jr.").
// A longer name first loses its title, then its given names from the end
// but the first, then the first given name shrinks, then the suffix, and
// last the whole is cut at 26 characters; so two names that differ stay
// different wherever the room allows. "(no name)" when the file gives none.
RecordName record_name(std::span<const GedcomName> names);

// NAME as "Surname, Title Given Suffix" in its own script (UTF-8), by the
// rules above but not shortened.
std::string surname_first(const GedcomName& name);

}  // namespace lin
