/*
 * Draws the standing prompts on a Screen and lets the Platform show them. show_notice writes its
 * three parts and leaves the cursor behind them, which is how wait_for_escape knows to continue
 * that row.
 */
#include "console/prompts.h"

#include <string>

#include "console/platform.h"
#include "console/screen.h"

namespace lin {

void wait_for_escape(Screen& screen, Platform& platform) {
  // On row 25 already, the prompt continues what is written there.
  if (screen.cursor_row() != kPromptRow) screen.move_cursor(kPromptRow, 1);
  screen.put_text("Press ");
  screen.set_colours(kReverseColours);
  screen.put_text("[Esc]");
  screen.set_colours(kNormalColours);
  screen.put_text(" to continue");
  for (;;) {
    std::string key = platform.wait_key(screen);
    // Only the first byte counts; extended keys start with a zero byte and are passed over.
    if (!key.empty() && key[0] == '\x1b') break;
  }
  // Column 80 is left as it is.
  screen.move_cursor(kPromptRow, 1);
  // 79 blanks, not 80: writing column 80 would end the line and scroll rows 1-24 up.
  screen.put_text(std::string(kScreenColumns - 1, ' '));
}

void show_notice(Screen& screen, Platform& platform, std::string_view first,
                 std::string_view highlighted, std::string_view last) {
  screen.move_cursor(kPromptRow, 1);
  screen.put_text(first);
  screen.set_colours(kReverseColours);
  screen.put_text(highlighted);
  screen.set_colours(kNormalColours);
  screen.put_text(last);
  wait_for_escape(screen, platform);
}

void show_blinking_message(Screen& screen, Platform& platform, int column,
                           std::string_view text) {
  screen.move_cursor(kMessageRow, column);
  screen.set_colours(kBlinkingColours);
  screen.put_line(text);
  screen.set_colours(kNormalColours);
  platform.present(screen);
}

}  // namespace lin
