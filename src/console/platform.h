// The seam between the program and the outside world: the terminal that shows
// the Screen and delivers keys, the tone, the date and the start of another
// program. The terminal implementation lives in terminal_platform.cc; tests
// use a scripted one.
#pragma once

#include <string>

namespace lin {

class Screen;

class Platform {
 public:
  virtual ~Platform() = default;

  // Shows the screen as it stands.
  virtual void present(const Screen& screen) = 0;
  // A waiting key, or "" at once when none waits.
  virtual std::string poll_key() = 0;
  // Presents the screen, then blocks until a key arrives, using no CPU while
  // it waits. Never returns "".
  virtual std::string wait_key(const Screen& screen) = 0;
  // wait_key for a screen that takes text in any script: a typed character
  // arrives as its UTF-8 whether code page 437 has it or not, a combining
  // mark typed after its letter as a key of its own (typed_keys.h). Keys
  // that are not characters arrive as wait_key gives them. A platform
  // without characters beyond the code page gives wait_key's keys as text
  // keys.
  virtual std::string wait_text_key(const Screen& screen);
  // A tone of the given frequency for ticks of 1/18.2 s (or the bell).
  virtual void beep(int frequency, int ticks) = 0;
  // The local date as "MM-DD-YYYY".
  virtual std::string today() = 0;
  // Restores the terminal and replaces this process with the program NAME
  // from the folder of the running program (never the current folder or
  // PATH). Throws FatalError naming the program when that fails.
  // REQUIRES: NAME holds no '/'.
  [[noreturn]] virtual void start_program(const std::string& name) = 0;
};

}  // namespace lin
