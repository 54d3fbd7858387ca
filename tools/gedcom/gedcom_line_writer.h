// Writing GEDCOM lines: a level, an optional identifier, a tag and a value,
// the value's line breaks as CONT lines and, in 5.5.1, lines longer than
// the standard's 255 characters cut into CONC lines.
#pragma once

#include <string>
#include <string_view>

#include "gedcom/stored_date.h"

namespace lin {

// The longest line 5.5.1 allows, in bytes, its line end not counted.
inline constexpr std::size_t kMaxGedcomLineLength = 255;

// Appends "LEVEL [@XREF@ ]TAG[ @POINTER@]" and a line feed to OUT: a line
// whose value is a pointer (XREF and POINTER without their "@").
void put_pointer_line(std::string& out, int level, std::string_view xref,
                      std::string_view tag, std::string_view pointer);

// Appends the line "LEVEL [@XREF@ ]TAG[ TEXT]" to OUT, TEXT (UTF-8, "@" as
// itself) escaped as VERSION asks: each line break starts a CONT line one
// level deeper and, in 5.5.1, a line that would pass kMaxGedcomLineLength
// goes on in CONC lines, cut between characters and never beside a blank
// (a reader may drop blanks at the ends of a line), so that joining the
// lines gives TEXT back.
void put_text_line(std::string& out, GedcomVersion version, int level,
                   std::string_view xref, std::string_view tag,
                   std::string_view text);

}  // namespace lin
