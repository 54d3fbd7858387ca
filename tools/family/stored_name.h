// The name field of a record and the one rule for reading and writing it:
// "Surname, Given" or "Surname, Given, Suffix", a name without a comma all
// given name. The importer writes names by it, the exporter reads them by
// it and the editor tidies a typed name into it, so that a name goes out
// and comes back the same.
#pragma once

#include <string>
#include <string_view>

namespace lin {

struct NameParts {
  std::string surname;  // no commas in any part, blanks tidied
  std::string given;
  std::string suffix;
};

// The parts of a name field (code page 437) as the charts take it
// (short_name). The surname stands before the first comma,
// the suffix after the second; any further comma is a blank of the suffix.
// "Surname," is a surname alone; without a comma, all is given name.
NameParts split_stored_name(std::string_view field);

// PARTS as a name field's text: "Surname, Given, Suffix". A suffix is kept
// apart only between a surname and given names; otherwise it follows the
// given names as one of them ("Surname, Suffix", "Given Suffix"). A
// surname alone is written bare, so a name never ends in a comma (it then
// reads back as a given name). Commas inside a part become blanks, and
// runs of blanks one.
std::string join_stored_name(const NameParts& parts);

// TEXT (a typed name) in the form join_stored_name writes: read as
// split_stored_name reads a field, but whole (every run of blanks made
// one), with the blanks around the commas tidied and empty parts and
// trailing commas gone. A name that has that form already is unchanged.
std::string tidy_stored_name(std::string_view text);

// PART with every slash outside parentheses made a blank, runs of blanks
// one: the slashes of a GEDCOM name mark its surname, so a name part holds
// one only where the importer reads none ("Anna (nee /Kos/)").
std::string without_surname_marks(std::string_view part);

}  // namespace lin
