// The report file LNACLE.RPT (file 3), to which every report line is appended
// while it is open. Outside printing and erasing it is open for append exactly
// when report_file_on is "Y". Its lines outlive the run: only ERASE empties it.
#pragma once

#include <string>

namespace lin {

struct State;

// base_name followed by ".RPT".
std::string report_file_name(const State& s);

// Nothing when report_file_on is "Y"; otherwise opens the report file for
// append as file 3 (creating it empty when missing) and sets report_file_on to
// "Y". Throws FatalError when the file cannot be opened, leaving it off.
void open_report_file(State& s);

// Sets report_file_on to "N" and closes file 3 (nothing more when it is not
// open).
void close_report_file(State& s);

// Empties the report file (creating it empty when missing). When
// report_file_on is "Y" file 3 is open for append again afterwards, so the
// next report line becomes the file's first line; otherwise it stays closed.
void erase_report_file(State& s);

// Opens file 3 for append again when report_file_on is "Y", after an action
// that had to close it (printing). Does nothing otherwise.
void reopen_report_file(State& s);

}  // namespace lin
