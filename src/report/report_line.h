// The single path of every report line to the screen, the printer and the
// report file, with the pause at the bottom of a full screen, and the row-25
// prompts.
#pragma once

#include <string>
#include <string_view>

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

// "Press [Esc] to continue" on row 25 (continuing a text already on that
// row), waits for Esc, then blanks columns 1-79 of row 25.
void wait_for_escape(State& s);

// FIRST, HIGHLIGHTED (in reverse video) and LAST on row 25, then the steps of
// wait_for_escape.
void show_notice(State& s, std::string_view first, std::string_view highlighted,
                 std::string_view last);

}  // namespace lin
