// The heading every report opens with, and the one place a name gets its
// optional identification number.
#pragma once

#include <string>

namespace lin {

struct State;

// Printer codes, clear screen, date rule, centred title (report_title and the
// selected individual's label), optional dates line, closing rule and an
// empty line, each through emit_report_line. Leaves report_line empty.
void start_report(State& s);

// NAME, followed by "  (ID=" NUMBER ")" unless ids_on is "N".
std::string person_label(const State& s, const std::string& name, int number);

}  // namespace lin
