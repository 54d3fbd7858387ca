// The report file LNACLE.RPT (file 3). Outside printing and erasing it is open
// for append exactly when report_file_on is "Y".
#pragma once

#include <string>

namespace lin {

struct State;

std::string report_file_name(const State& s);  // base name + ".RPT"
void open_report_file(State& s);
void close_report_file(State& s);
void erase_report_file(State& s);

}  // namespace lin
