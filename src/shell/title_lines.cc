/*
 * Paints the fixed heading by placing the cursor before each piece, so leftover text between the
 * pieces stays on the screen.
 */
#include "shell/title_lines.h"

#include <string>

#include "state.h"

namespace lin {

// Starting at column 44, 37 characters end exactly at column 80.
static_assert(kTitleNotice.size() <= 37, "the notice must end by column 80");

void draw_title_lines(State& s) {
  Screen& screen = s.screen;
  screen.move_cursor(1, 1);
  screen.put_text("Lineacle");
  screen.move_cursor(1, 44);
  screen.put_text(kTitleNotice);
  screen.move_cursor(2, 1);
  screen.put_text(std::string(71, '-') + " Ver 1.10");
  screen.move_cursor(5, 1);
  screen.put_text(std::string(kScreenColumns, '='));
}

}  // namespace lin
