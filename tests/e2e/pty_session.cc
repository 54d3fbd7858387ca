#include "e2e/pty_session.h"

#include <errno.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "console/utf8.h"

namespace lin {

namespace {

int on_settermprop(VTermProp prop, VTermValue* value, void* user) {
  auto* session = static_cast<PtySession*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE)
    session->on_cursor_visible(value->boolean);
  if (prop == VTERM_PROP_ALTSCREEN) session->on_alt_screen(value->boolean);
  return 1;
}

int on_bell(void* user) {
  static_cast<PtySession*>(user)->on_bell();
  return 1;
}

const VTermScreenCallbacks kCallbacks = {
    .damage = nullptr,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = on_settermprop,
    .bell = on_bell,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};

}  // namespace

// This libvterm applies only the first mode of a list such as "ESC [ ? 12 ;
// 25 h" (the way xterm's terminfo shows a bright cursor), which would hide a
// cursor a real terminal shows. Lists are given to it one mode at a time; a
// sequence cut by the end of a read waits for the rest.
std::string PtySession::split_private_modes(std::string_view bytes) {
  std::string data = carry_ + std::string(bytes);
  carry_.clear();
  std::string out;
  size_t i = 0;
  while (i < data.size()) {
    if (data.compare(i, 3, "\x1b[?") != 0) {
      if (data[i] == '\x1b' && data.size() - i < 3 &&
          std::string_view("\x1b[?").starts_with(data.substr(i))) {
        carry_ = data.substr(i);
        break;
      }
      out.push_back(data[i++]);
      continue;
    }
    size_t end = i + 3;
    while (end < data.size() &&
           ((data[end] >= '0' && data[end] <= '9') || data[end] == ';')) {
      ++end;
    }
    if (end == data.size()) {
      carry_ = data.substr(i);
      break;
    }
    char final_byte = data[end];
    std::string params = data.substr(i + 3, end - i - 3);
    if ((final_byte == 'h' || final_byte == 'l') &&
        params.find(';') != std::string::npos) {
      size_t start = 0;
      for (;;) {
        size_t semi = params.find(';', start);
        out += "\x1b[?" + params.substr(start, semi - start) + final_byte;
        if (semi == std::string::npos) break;
        start = semi + 1;
      }
    } else {
      out.append(data, i, end + 1 - i);
    }
    i = end + 1;
  }
  return out;
}

PtySession::PtySession(const PtyOptions& options)
    : rows_(options.rows), columns_(options.columns) {
  vt_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(options.program.c_str()));
  for (const auto& a : options.args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  // openpty and login_tty rather than forkpty, so that the line modes the
  // program finds are known before it can change them.
  int slave = -1;
  if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) {
    throw std::runtime_error("openpty failed");
  }
  if (tcgetattr(slave, &initial_modes_) != 0) {
    throw std::runtime_error("tcgetattr failed");
  }
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    close(master_);
    if (login_tty(slave) != 0) _exit(125);
    if (chdir(options.folder.c_str()) != 0) _exit(126);
    setenv("TERM", options.term.c_str(), 1);
    if (options.locale.empty()) {
      unsetenv("LC_ALL");
      unsetenv("LC_CTYPE");
      unsetenv("LANG");
    } else {
      setenv("LC_ALL", options.locale.c_str(), 1);
    }
    unsetenv("LINES");
    unsetenv("COLUMNS");
    unsetenv("ESCDELAY");
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(slave);
}

PtySession::~PtySession() {
  if (!reaped_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(master_);
  vterm_free(vt_);
}

void PtySession::send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool PtySession::pump(int timeout_ms) {
  if (closed_) return false;
  struct pollfd fd = {master_, POLLIN, 0};
  int ready = poll(&fd, 1, timeout_ms);
  if (ready <= 0) return false;
  char buffer[8192];
  ssize_t n = read(master_, buffer, sizeof(buffer));
  if (n <= 0) {
    // EIO: every holder of the terminal's other side has closed it.
    if (n == 0 || errno != EINTR) closed_ = true;
    return false;
  }
  output_.append(buffer, static_cast<size_t>(n));
  std::string input = split_private_modes(std::string_view(buffer, n));
  vterm_input_write(vt_, input.data(), input.size());
  // Answers to the program's queries go back as if typed.
  while (vterm_output_get_buffer_current(vt_) > 0) {
    char reply[256];
    size_t r = vterm_output_read(vt_, reply, sizeof(reply));
    send(std::string_view(reply, r));
  }
  return true;
}

bool PtySession::wait_for_text(int row, std::string_view text,
                               std::chrono::milliseconds timeout) {
  return wait_until(
      [&](const PtySession& p) {
        return p.row_text(row).find(text) != std::string::npos;
      },
      timeout);
}

void PtySession::settle(std::chrono::milliseconds quiet) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (pump(static_cast<int>(quiet.count())) &&
         std::chrono::steady_clock::now() < deadline) {
  }
}

void PtySession::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  vterm_set_size(vt_, rows, columns);
  struct winsize size {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

int PtySession::wait_exit(std::chrono::milliseconds timeout) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!reaped_) {
    pid_t done = wait4(pid_, &status_, WNOHANG, &usage_);
    if (done == pid_) {
      reaped_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) return -1;
    if (!pump(20) && closed_) {
      // The terminal is closed but the process may still be ending.
      struct pollfd none = {-1, 0, 0};
      poll(&none, 0, 5);
    }
  }
  // What was written just before the end is still in the terminal.
  while (pump(0)) {
  }
  return status_;
}

std::string PtySession::row_text(int row) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cell);
    char32_t ch = cell.chars[0];
    if (ch == 0) ch = U' ';
    if (ch == 0xffffffff) continue;  // right half of a wide character
    put_utf8(out, ch);
    // The marks drawn over it.
    for (int i = 1; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i) {
      put_utf8(out, cell.chars[i]);
    }
  }
  return out;
}

std::string PtySession::row_attrs(int row) const {
  std::string out;
  for (int c = 0; c < columns_; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c}, &cell);
    out.push_back(cell.attrs.reverse ? 'R' : cell.attrs.blink ? 'B' : '.');
  }
  return out;
}

int PtySession::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row + 1;
}

int PtySession::cursor_column() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col + 1;
}

bool PtySession::cooked() const {
  struct termios modes {};
  if (tcgetattr(master_, &modes) != 0) return false;
  return (modes.c_lflag & ECHO) && (modes.c_lflag & ICANON);
}

bool PtySession::modes_as_started() const {
  struct termios modes {};
  if (tcgetattr(master_, &modes) != 0) return false;
  const struct termios& was = initial_modes_;
  return modes.c_iflag == was.c_iflag && modes.c_oflag == was.c_oflag &&
         modes.c_cflag == was.c_cflag && modes.c_lflag == was.c_lflag &&
         std::equal(std::begin(modes.c_cc), std::end(modes.c_cc),
                    std::begin(was.c_cc)) &&
         cfgetispeed(&modes) == cfgetispeed(&was) &&
         cfgetospeed(&modes) == cfgetospeed(&was);
}

std::string PtySession::screen_dump() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    std::string number = std::to_string(r);
    if (number.size() < 2) number = " " + number;
    out += number + "|" + row_text(r) + "|\n";
  }
  out += "cursor " + std::to_string(cursor_row()) + "," +
         std::to_string(cursor_column()) +
         (cursor_visible_ ? " visible" : " hidden") +
         (alt_screen_ ? ", alternate screen" : ", main screen") + "\n";
  return out;
}

}  // namespace lin
