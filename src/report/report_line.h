// The single path of every report line to the screen, the printer and the
// report file, with the pause at the bottom of a full screen.
#pragma once

#include <string>

namespace lin {

struct State;

// Sends report.report_line: the pause when the cursor is on row 24 or below
// and pause_on is "Y"; the printer copy cut to report_width; the report file
// copy whole; exactly 80 characters on the screen. Zero bytes in it (from
// reads past the end of a file) go out as blanks. report_line is unchanged.
void emit_report_line(State& s);

// The charts' way of sending a line: LINE into report_line, emit_report_line,
// then report_line emptied.
void emit_chart_line(State& s, std::string line);

}  // namespace lin
