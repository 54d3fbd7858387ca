// A small program on the real terminal platform, for end-to-end tests of the
// platform alone: it shows every byte of code page 437 and the three
// attributes, and echoes each key text it receives as hexadecimal.
//   row 1      "PROBE"
//   rows 2-5   bytes 0x00-0xFF, 64 to a row
//   row 7      "REVERSE" in reverse video, "BLINK" blinking
//   row 10     "KEY", the count of keys so far and the bytes of the last
//              key, e.g. "KEY 3: 00 48"
//   row 11     the date after "d"
//   row 13     text in other scripts: "王 小明 Zieliński, Łucja Renée", the
//              last with a combining acute after its "e"
// "c" shows the cursor at row 12, column 5 ("h" hides it), "b" beeps, "q" ends
// with status 0, "x" starts ./LNACLE. "u" reads the keys after it as text
// keys, echoed as "TEXT 3: E7 8E 8B", until Esc. "t" opens a text field
// of 30 columns at row 15, column 5, with its record form (26) at row 16,
// column 5; when Enter or Esc ends it, row 17 shows the text.
#include <cstdio>

#include "console/fatal_error.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/terminal_platform.h"
#include "maintain/text_field.h"

namespace {

std::string hex_bytes(int count, const std::string& key,
                      const char* label = "KEY") {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = label + (" " + std::to_string(count)) + ":";
  for (unsigned char c : key) {
    out += ' ';
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

void blank_row(lin::Screen& screen, int row) {
  screen.move_cursor(row, 1);
  screen.put_text(std::string(79, ' '));
}

}  // namespace

int main() {
  std::string problem = lin::terminal_problem();
  if (!problem.empty()) {
    std::fprintf(stderr, "terminal_probe: %s\n", problem.c_str());
    return 2;
  }
  try {
    auto platform = lin::make_terminal_platform();
    lin::Screen screen;
    screen.move_cursor(1, 1);
    screen.put_text("PROBE");
    for (int b = 0; b < 256; ++b) {
      screen.move_cursor(2 + b / 64, 1 + b % 64);
      screen.put_text(std::string(1, static_cast<char>(b)));
    }
    screen.move_cursor(7, 1);
    screen.set_colours(0, 7);
    screen.put_text("REVERSE");
    screen.set_colours(7, 0);
    screen.put_text(" ");
    screen.set_colours(23, 0);
    screen.put_text("BLINK");
    screen.set_colours(7, 0);
    screen.move_cursor(13, 1);
    screen.put_utf8("王 小明 Zieliński, Łucja Rene\u0301e");
    for (int count = 1;; ++count) {
      std::string key = platform->wait_key(screen);
      blank_row(screen, 10);
      screen.move_cursor(10, 1);
      screen.put_text(hex_bytes(count, key));
      if (key == "q") break;
      if (key == "b") platform->beep(1000, 1);
      if (key == "d") {
        screen.move_cursor(11, 1);
        screen.put_text(platform->today());
      }
      if (key == "c") {
        screen.move_cursor(12, 5);
        screen.show_cursor(true);
      }
      if (key == "h") screen.show_cursor(false);
      if (key == "x") platform->start_program("LNACLE");
      if (key == "u") {
        for (int n = 1;; ++n) {
          std::string text_key = platform->wait_text_key(screen);
          if (text_key == lin::kEsc) break;
          blank_row(screen, 10);
          screen.move_cursor(10, 1);
          screen.put_text(hex_bytes(n, text_key, "TEXT"));
        }
      }
      if (key == "t") {
        lin::TextFieldPlace place{.row = 15,
                                  .column = 5,
                                  .width = 30,
                                  .record_width = 26,
                                  .record_row = 16,
                                  .record_column = 5};
        lin::TextEntry entry =
            lin::edit_text_field(screen, *platform, place, "");
        blank_row(screen, 17);
        screen.move_cursor(17, 1);
        screen.put_utf8(entry.text);
      }
    }
  } catch (const lin::FatalError& e) {
    lin::restore_terminal();
    std::fprintf(stderr, "terminal_probe: %s\n", e.what());
    return 1;
  }
  return 0;
}
