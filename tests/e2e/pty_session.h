// A program run on a pseudo-terminal, its output read back through a terminal
// emulator into cells with their attributes, the cursor and the alternate
// screen state. End-to-end tests and the terminal figures drive the real
// binary through it.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace lin {

inline constexpr std::chrono::milliseconds kScreenTimeout{15000};

// Terminal bytes for the program's keys, as an xterm sends them.
inline constexpr std::string_view kUpBytes = "\x1b[A";
inline constexpr std::string_view kDownBytes = "\x1b[B";
inline constexpr std::string_view kRightBytes = "\x1b[C";
inline constexpr std::string_view kLeftBytes = "\x1b[D";
inline constexpr std::string_view kEscBytes = "\x1b";
inline constexpr std::string_view kEnterBytes = "\r";

struct PtyOptions {
  std::string program;            // path of the executable
  std::vector<std::string> args;  // after argv[0]
  std::string folder = ".";       // working folder of the program
  int rows = 25;
  int columns = 80;
  std::string term = "xterm-256color";
  // LC_ALL for the program; empty: LC_ALL, LC_CTYPE and LANG all unset.
  std::string locale = "C.UTF-8";
};

class PtySession {
 public:
  // Starts the program on a new pseudo-terminal with TERM and the locale as
  // given and no LINES/COLUMNS.
  explicit PtySession(const PtyOptions& options);
  ~PtySession();  // kills the program if it still runs
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  pid_t pid() const { return pid_; }

  // Writes bytes to the program as typed keys.
  void send(std::string_view bytes);

  // Reads output until PRED(*this) holds, then until the output has been
  // quiet for a moment. False when TIMEOUT passes (or the program closes the
  // terminal) first.
  template <class Pred>
  bool wait_until(Pred pred,
                  std::chrono::milliseconds timeout = kScreenTimeout);
  // Reads output until PRED holds; no settling. For latency figures.
  template <class Pred>
  bool wait_until_now(Pred pred,
                      std::chrono::milliseconds timeout = kScreenTimeout);
  // Row ROW (from 1) contains TEXT (UTF-8).
  bool wait_for_text(int row, std::string_view text,
                     std::chrono::milliseconds timeout = kScreenTimeout);
  // Reads until no output has come for QUIET (at most a few seconds).
  void settle(std::chrono::milliseconds quiet = std::chrono::milliseconds(60));

  // Changes the terminal size; the program gets SIGWINCH.
  void resize(int rows, int columns);

  // Reads output until the program ends; returns its wait status, or -1 when
  // TIMEOUT passes first.
  int wait_exit(std::chrono::milliseconds timeout = kScreenTimeout);
  const struct rusage& child_usage() const { return usage_; }

  // The emulated terminal.
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  std::string row_text(int row) const;   // UTF-8, every column, with marks
  std::string row_attrs(int row) const;  // '.' normal, 'R' reverse, 'B' blink
  int cursor_row() const;                // from 1
  int cursor_column() const;             // from 1
  bool cursor_visible() const { return cursor_visible_; }
  bool alt_screen() const { return alt_screen_; }
  int bells() const { return bells_; }
  // Every byte the program wrote, in order.
  const std::string& output() const { return output_; }
  // The terminal's line modes are echo + canonical again (cooked).
  bool cooked() const;
  // Every line mode and control character is as the program found it.
  bool modes_as_started() const;
  std::string screen_dump() const;

  // For the emulator's callbacks.
  void on_bell() { ++bells_; }
  void on_cursor_visible(bool visible) { cursor_visible_ = visible; }
  void on_alt_screen(bool alt) { alt_screen_ = alt; }

 private:
  // Reads what the program wrote within TIMEOUT_MS into the emulator.
  // Returns false when nothing came.
  bool pump(int timeout_ms);
  std::string split_private_modes(std::string_view bytes);

  pid_t pid_ = -1;
  int master_ = -1;
  bool closed_ = false;  // the program closed its terminal
  bool reaped_ = false;
  int status_ = 0;
  struct rusage usage_ {};
  struct termios initial_modes_ {};
  int rows_;
  int columns_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int bells_ = 0;
  std::string output_;
  std::string carry_;  // the start of an escape sequence not yet complete
};

template <class Pred>
bool PtySession::wait_until_now(Pred pred, std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!pred(*this)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || closed_) return pred(*this);
    pump(static_cast<int>(left.count()));
  }
  return true;
}

template <class Pred>
bool PtySession::wait_until(Pred pred, std::chrono::milliseconds timeout) {
  if (!wait_until_now(pred, timeout)) return false;
  settle();
  return true;
}

}  // namespace lin
