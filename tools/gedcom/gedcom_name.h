// The name of an individual as the records hold it: "Surname, Given" or
// "Surname, Given, Suffix" in code page 437, at most 26 characters, taken
// from the name variant that can be shown best.
#pragma once

#include <span>
#include <string>

#include "family/name_shortening.h"
#include "gedcom/gedcom_model.h"

namespace lin {

// An individual's name whole, in code page 437, ready to be shortened.
struct RecordFullName {
  FullName name;    // all empty when the file gives no name
  int unknown = 0;  // characters that became "?"
};

// The name from an individual's NAMES in file order. The first name is used
// unless its letters are of a script with no Latin form (Cyrillic, Greek,
// Chinese...) and a later variant (ROMN, TRAN, another NAME) is in Latin
// letters; a name still in another script is transliterated. The parts:
// the surname (with its prefix), the title (NPFX), the given names and the
// suffix (NSFX, or what follows the surname in the value: "William /Willis/
// Jr."). A comma inside a part separates words, as a blank does.
RecordFullName record_full_name(std::span<const GedcomName> names);

struct RecordName {
  std::string text;  // code page 437, no runs of blanks, at most 26 long
  int unknown = 0;   // characters that became "?"
};

// The record name of NAMES on its own: record_full_name fitted by
// shortened_name ("Willis, William Columbia, Jr." -> "Willis, William C.,
// Jr."); "(no name)" when the file gives none. The importer fits all its
// names at once (shortened_names), so that two that differ stay apart.
RecordName record_name(std::span<const GedcomName> names);

// NAME in the stored form, in its own script (UTF-8) and not shortened:
// "Surname, Title Given, Suffix".
std::string surname_first(const GedcomName& name);

}  // namespace lin
