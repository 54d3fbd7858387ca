// The prompts on the screen's standing rows: the notice and the Esc prompt
// of row 25, and the blinking message of row 10 that stands while a long step
// runs. They need only the Screen and the Platform, so every layer above the
// console may show them.
#pragma once

#include <string_view>

namespace lin {

class Platform;
class Screen;

// "Press [Esc] to continue" on row 25 ([Esc] in reverse video), continuing a
// text already on that row when the cursor is there; waits for Esc, then
// blanks columns 1-79 of row 25 (column 80 is left as it is).
void wait_for_escape(Screen& screen, Platform& platform);

// FIRST, HIGHLIGHTED (in reverse video) and LAST on row 25, then the steps of
// wait_for_escape.
void show_notice(Screen& screen, Platform& platform, std::string_view first,
                 std::string_view highlighted, std::string_view last);

// TEXT blinking on row 10 from COLUMN, the colours normal again after it,
// and the screen presented at once: nothing waits for a key while the step
// the message announces runs. The cursor ends at the start of row 11.
void show_blinking_message(Screen& screen, Platform& platform, int column,
                           std::string_view text);

}  // namespace lin
