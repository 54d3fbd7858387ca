#include "console/terminal_platform.h"

#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <deque>
#include <iterator>
#include <string_view>
#include <vector>

#include "console/cp437.h"
#include "console/fatal_error.h"
#include "console/graphemes.h"
#include "console/program_launcher.h"
#include "console/screen.h"
#include "console/typed_keys.h"
#include "console/utf8.h"

// Last, so that its macros (erase, move, refresh, timeout) cannot reach the
// headers above. Never <term.h>: it defines clear_screen, lines, columns.
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace lin {

namespace {

// Sanitizer builds leave the crash signals to the sanitizers' reports.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LINEACLE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define LINEACLE_SANITIZED 1
#endif
#endif

// Every signal whose default action ends the program, so that none of them
// leaves the terminal raw: the real-time ones are added at run time.
constexpr int kEndingSignals[] = {
    SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM,
    SIGPIPE,   SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifndef LINEACLE_SANITIZED
    SIGSEGV,   SIGBUS,    SIGFPE,  SIGILL,  SIGABRT, SIGTRAP, SIGSYS,
#endif
};

std::vector<int> handled_signals() {
  std::vector<int> signals(std::begin(kEndingSignals),
                           std::end(kEndingSignals));
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) signals.push_back(sig);
  return signals;
}

// What restore_terminal() and the signal handler need. A signal handler can
// reach nothing else, so this is the one file-level object of the program;
// only this file touches it.
struct TerminalSession {
  SCREEN* screen = nullptr;
  struct termios saved_modes {};
  bool have_saved_modes = false;
  // Normal attributes, visible cursor, keypad off, main screen: prepared in
  // advance because a handler may only write(2) bytes it already has.
  char reset[256] = {};
  size_t reset_length = 0;
  volatile sig_atomic_t armed = 0;
  struct sigaction previous[NSIG] = {};
  bool installed[NSIG] = {};
  // The handler runs here, so that a crash from a full stack is handled too.
  alignas(16) char signal_stack[1 << 16] = {};
};

TerminalSession session;

extern "C" void restore_on_signal(int signal_number) {
  if (session.armed) {
    if (session.have_saved_modes) {
      tcsetattr(STDIN_FILENO, TCSANOW, &session.saved_modes);
    }
    ssize_t ignored = write(STDOUT_FILENO, session.reset, session.reset_length);
    (void)ignored;
  }
  // Die of the same signal, so the parent sees what happened.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal_number, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal_number);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal_number);
}

void install_signal_handlers() {
  stack_t stack{};
  stack.ss_sp = session.signal_stack;
  stack.ss_size = sizeof session.signal_stack;
  sigaltstack(&stack, nullptr);
  for (int sig : handled_signals()) {
    struct sigaction previous {};
    sigaction(sig, nullptr, &previous);
    // A signal the caller chose to ignore (nohup) stays ignored, and one
    // someone else handles is theirs.
    if (previous.sa_handler != SIG_DFL) continue;
    struct sigaction handler {};
    handler.sa_handler = restore_on_signal;
    handler.sa_flags = SA_ONSTACK;
    sigfillset(&handler.sa_mask);
    sigaction(sig, &handler, &session.previous[sig]);
    session.installed[sig] = true;
  }
}

void remove_signal_handlers() {
  for (int sig = 1; sig < NSIG; ++sig) {
    if (!session.installed[sig]) continue;
    sigaction(sig, &session.previous[sig], nullptr);
    session.installed[sig] = false;
  }
}

// A full-screen program owns its keys: Ctrl-S and Ctrl-Q arrive as keys
// instead of stopping and starting the output.
void turn_off_flow_control() {
  struct termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0) def_prog_mode();
}

// Appends terminfo capability NAME to the reset sequence, without the
// "$<n>" padding marks, which are delays rather than bytes to send.
void add_reset_capability(const char* name) {
  const char* text = tigetstr(name);
  if (text == nullptr || text == reinterpret_cast<char*>(-1)) return;
  std::string_view cap(text);
  for (size_t i = 0; i < cap.size(); ++i) {
    if (cap.compare(i, 2, "$<") == 0) {
      size_t close = cap.find('>', i);
      if (close != std::string_view::npos) {
        i = close;
        continue;
      }
    }
    if (session.reset_length < sizeof(session.reset)) {
      session.reset[session.reset_length++] = cap[i];
    }
  }
}

void set_locale() {
  setlocale(LC_ALL, "");
  // Without a UTF-8 codeset ncursesw draws every non-ASCII cell blank.
  if (strcmp(nl_langinfo(CODESET), "UTF-8") != 0) {
    setlocale(LC_CTYPE, "C.UTF-8");
  }
}

std::string printable(const char* text) {
  std::string out;
  for (const char* p = text; *p != '\0' && out.size() < 40; ++p) {
    out.push_back(*p >= 0x20 && *p < 0x7f ? *p : '?');
  }
  return out;
}

std::string extended_key(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

// The program's key text for a curses special key, or "" for a key it has
// no use for.
std::string decode_special_key(int ch) {
  switch (ch) {
    case KEY_UP:
      return extended_key(72);
    case KEY_DOWN:
      return extended_key(80);
    case KEY_LEFT:
      return extended_key(75);
    case KEY_RIGHT:
      return extended_key(77);
    case KEY_HOME:
      return extended_key(71);
    case KEY_END:
      return extended_key(79);
    case KEY_PPAGE:
      return extended_key(73);
    case KEY_NPAGE:
      return extended_key(81);
    case KEY_IC:
      return extended_key(82);
    case KEY_DC:
      return extended_key(83);
    case KEY_BTAB:
      return extended_key(15);
    case KEY_F(11):
      return extended_key(133);
    case KEY_F(12):
      return extended_key(134);
    case KEY_BACKSPACE:
      return "\b";
    case KEY_ENTER:
      return "\r";
    default:
      if (ch >= KEY_F(1) && ch <= KEY_F(10)) {
        return extended_key(59 + (ch - KEY_F(1)));
      }
      return "";
  }
}

void define_extra_keys() {
  struct {
    const char* sequence;
    int key;
  } const keys[] = {
      {"\033[A", KEY_UP},    {"\033[B", KEY_DOWN},  {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},  {"\033OA", KEY_UP},    {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},  {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},  {"\033[1~", KEY_HOME}, {"\033[7~", KEY_HOME},
      {"\033[F", KEY_END},   {"\033OF", KEY_END},   {"\033[4~", KEY_END},
      {"\033[8~", KEY_END},
  };
  for (const auto& k : keys) define_key(k.sequence, k.key);
}

// What ncursesw draws for CELL, into GLYPH: the code page's glyph for a
// byte; for a grapheme its base and as many of its marks as a curses cell
// holds. A character joined after a zero-width joiner (an emoji sequence)
// would take columns of its own in a curses cell, so the base stands for
// the sequence; a grapheme that begins with a mark gets a blank to stand on.
void cell_glyph(const Cell& cell, wchar_t (&glyph)[CCHARW_MAX + 1]) {
  if (cell.kind == CellKind::kByte) {
    glyph[0] = static_cast<wchar_t>(cp437_to_unicode(cell.ch));
    return;
  }
  const std::string_view text = cell.grapheme();
  int n = 0;
  for (std::size_t pos = 0; pos < text.size() && n < CCHARW_MAX;) {
    const char32_t ch = next_utf8(text, &pos);
    const int columns = character_columns(ch);
    if (n == 0 && columns == 0) glyph[n++] = L' ';
    if (n > 0 && columns != 0) break;
    if (n == CCHARW_MAX) break;
    if (ch != 0x200D) glyph[n++] = static_cast<wchar_t>(ch);
  }
  if (n == 0) glyph[n++] = static_cast<wchar_t>(kReplacementCharacter);
}

class TerminalPlatform final : public Platform {
 public:
  TerminalPlatform();
  ~TerminalPlatform() override { restore_terminal(); }
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  void present(const Screen& screen) override;
  std::string poll_key() override;
  std::string wait_key(const Screen& screen) override;
  std::string wait_text_key(const Screen& screen) override;
  void beep(int frequency, int ticks) override;
  std::string today() override;
  [[noreturn]] void start_program(const std::string& name) override;

 private:
  bool too_small() const {
    return getmaxy(stdscr) < kScreenRows || getmaxx(stdscr) < kScreenColumns;
  }
  void draw(const Screen& next);
  void draw_too_small();
  void set_cursor_mode(int mode);
  // Reads one input event into held_. Returns false when BLOCK is false and
  // nothing waits.
  bool read_event(bool block);

  Screen shown_;          // what the terminal shows, or will once in sync
  bool in_sync_ = false;  // false: the next draw repaints every cell
  int cursor_mode_ = -1;  // as last given to curs_set
  // Keys read but not yet delivered, characters as text keys: wait_key
  // maps them to the code page when it takes them.
  std::deque<std::string> held_;
  TypedKeys typed_;  // a character's UTF-8 bytes so far
};

TerminalPlatform::TerminalPlatform() {
  set_locale();
  if (tcgetattr(STDIN_FILENO, &session.saved_modes) == 0) {
    session.have_saved_modes = true;
  }
  // Signals wait until the reset sequence is ready: one arriving while
  // curses starts is handled as soon as the handler can undo the start.
  sigset_t block, old_mask;
  sigemptyset(&block);
  for (int sig : handled_signals()) sigaddset(&block, sig);
  sigprocmask(SIG_BLOCK, &block, &old_mask);
  install_signal_handlers();

  // The default delay of a second would hold every Esc that long.
  set_escdelay(25);
  // The window size from the kernel, never stale LINES/COLUMNS variables.
  use_tioctl(TRUE);
  session.screen = newterm(nullptr, stdout, stdin);
  if (session.screen == nullptr) {
    remove_signal_handlers();
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    throw FatalError("terminal: cannot start the screen");
  }
  session.reset_length = 0;
  add_reset_capability("sgr0");
  add_reset_capability("cnorm");
  add_reset_capability("rmkx");
  add_reset_capability("rmcup");
  session.armed = 1;
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);

  set_escdelay(25);
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  turn_off_flow_control();
  define_extra_keys();
  set_cursor_mode(0);
}

void TerminalPlatform::set_cursor_mode(int mode) {
  if (mode == cursor_mode_) return;
  if (mode == 2) {
    // Mode 2 is the block. Some terminal types (screen, tmux) describe it
    // as a mode that leaves a hidden cursor hidden, so the cursor is first
    // made visible; a terminal without mode 2 keeps the normal cursor.
    curs_set(1);
    curs_set(2);
  } else {
    curs_set(mode);
  }
  cursor_mode_ = mode;
}

void TerminalPlatform::draw_too_small() {
  int rows = getmaxy(stdscr);
  int columns = getmaxx(stdscr);
  std::string message = "Need an 80x25 terminal; this one is " +
                        std::to_string(columns) + "x" + std::to_string(rows) +
                        ".";
  int width = static_cast<int>(message.size());
  erase();
  mvaddnstr(rows / 2, width < columns ? (columns - width) / 2 : 0,
            message.c_str(), columns);
  refresh();
  set_cursor_mode(0);
}

void TerminalPlatform::draw(const Screen& next) {
  if (too_small()) {
    draw_too_small();
    in_sync_ = false;
  } else {
    bool everything = !in_sync_;
    if (everything) erase();
    for (int r = 1; r <= kScreenRows; ++r) {
      for (int c = 1; c <= kScreenColumns; ++c) {
        const Cell& cell = next.cell(r, c);
        if (!everything && cell == shown_.cell(r, c)) continue;
        // The right half of a wide character is drawn with its left half.
        if (cell.kind == CellKind::kWideRight) continue;
        wchar_t glyph[CCHARW_MAX + 1] = {};
        cell_glyph(cell, glyph);
        attr_t attr = cell.attr == Attr::kReverse ? A_REVERSE
                      : cell.attr == Attr::kBlink ? A_BLINK
                                                  : A_NORMAL;
        cchar_t shown;
        setcchar(&shown, glyph, attr, 0, nullptr);
        // The bottom right cell reports ERR (the cursor cannot advance past
        // it) but is drawn all the same.
        mvadd_wch(r - 1, c - 1, &shown);
      }
    }
    move(next.cursor_row() - 1, next.cursor_column() - 1);
    // The cursor is shown only after the screen is out, or it would flash
    // where the drawing happens to be.
    refresh();
    set_cursor_mode(next.cursor_visible() ? 2 : 0);
    in_sync_ = true;
  }
  if (&next != &shown_) shown_ = next;
}

void TerminalPlatform::present(const Screen& screen) {
  if (session.screen == nullptr) return;
  draw(screen);
}

bool TerminalPlatform::read_event(bool block) {
  timeout(block ? -1 : 0);
  for (;;) {
    errno = 0;
    // Bytes, not wide characters: curses' own decoding swallows the bytes
    // after one that is not UTF-8 (an escape sequence among them) and then
    // fails as if the input had ended. TypedKeys drops just that byte.
    int ch = wgetch(stdscr);
    if (ch == ERR) {
      if (!block) return false;
      if (errno == EINTR) continue;
      // A blocking read fails only at the end of the input: end of file, a
      // hang-up or an I/O error.
      throw FatalError("terminal: input ended");
    }
    if (ch == KEY_RESIZE) {
      in_sync_ = false;
      draw(shown_);
      return true;
    }
    std::string key;
    if (ch >= KEY_MIN) {
      typed_.reset();
      key = decode_special_key(ch);
    } else {
      key = typed_.feed_text(static_cast<unsigned char>(ch));
    }
    if (!key.empty()) held_.push_back(key);
    return true;
  }
}

std::string TerminalPlatform::poll_key() {
  if (session.screen == nullptr) return "";
  for (;;) {
    // Keys typed while the terminal is too small wait until it is not.
    while (!held_.empty() && !too_small()) {
      std::string key = chart_key(held_.front());
      held_.pop_front();
      if (!key.empty()) return key;
    }
    if (!read_event(false)) return "";
  }
}

std::string TerminalPlatform::wait_key(const Screen& screen) {
  if (session.screen == nullptr) throw FatalError("terminal: closed");
  draw(screen);
  for (;;) {
    // A character the code page lacks is no key to the chart module.
    while (!held_.empty() && !too_small()) {
      std::string key = chart_key(held_.front());
      held_.pop_front();
      if (!key.empty()) return key;
    }
    read_event(true);
  }
}

std::string TerminalPlatform::wait_text_key(const Screen& screen) {
  if (session.screen == nullptr) throw FatalError("terminal: closed");
  draw(screen);
  for (;;) {
    if (!held_.empty() && !too_small()) {
      std::string key = held_.front();
      held_.pop_front();
      return key;
    }
    read_event(true);
  }
}

void TerminalPlatform::beep(int, int) {
  if (session.screen != nullptr) ::beep();
}

std::string TerminalPlatform::today() {
  time_t now = time(nullptr);
  struct tm local {};
  char text[16] = {};
  if (localtime_r(&now, &local) == nullptr ||
      strftime(text, sizeof(text), "%m-%d-%Y", &local) != 10) {
    return "00-00-0000";
  }
  return text;
}

// The programs of the package start each other from the folder of the one
// running, never from the current folder or PATH: a file of the same name
// where the user happens to be must not run in their place.
void TerminalPlatform::start_program(const std::string& name) {
  assert(!name.empty() && name.find('/') == std::string::npos);
  const std::string path = program_beside_this_one(name);
  if (path.empty()) throw file_error("/proc/self/exe", errno);
  restore_terminal();
  char* argv[] = {const_cast<char*>(name.c_str()), nullptr};
  execv(path.c_str(), argv);
  throw file_error(name, errno);
}

}  // namespace

std::string terminal_problem() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return "standard input and output must be a terminal";
  }
  const char* term = getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return "TERM is not set, so the terminal type is unknown";
  }
  // curses is tried in a child, on /dev/null, so that nothing reaches the
  // terminal and no curses state or signal handler is left in this process.
  pid_t child = fork();
  if (child == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    if (null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    FILE* out = fopen("/dev/null", "w");
    FILE* in = fopen("/dev/null", "r");
    if (out == nullptr || in == nullptr) _exit(3);
    if (newterm(term, out, in) == nullptr) _exit(1);
    const char* cup = tigetstr("cup");
    _exit(cup == nullptr || cup == reinterpret_cast<char*>(-1) ? 2 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    return "cannot examine the terminal type " + printable(term);
  }
  switch (WEXITSTATUS(status)) {
    case 0:
      return "";
    case 1:
      return "unknown terminal type " + printable(term);
    case 2:
      return "terminal type " + printable(term) +
             " cannot move the cursor; an 80x25 screen terminal is needed";
    default:
      return "cannot examine the terminal type " + printable(term);
  }
}

std::unique_ptr<Platform> make_terminal_platform() {
  return std::make_unique<TerminalPlatform>();
}

void restore_terminal() {
  if (session.screen == nullptr) return;
  endwin();
  session.armed = 0;
  remove_signal_handlers();
  session.screen = nullptr;
}

}  // namespace lin
