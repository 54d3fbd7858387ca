// libFuzzer target for key decoding: the input is what a terminal sends,
// typed into the real terminal platform on a pseudo-terminal, decoded into key
// texts and fed to the menu engine over every menu of the chart module. Any
// crash, sanitizer report, key text the program cannot have, an input taken for
// ended, or a menu choice outside its menu is a finding.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/fatal_error.h"
#include "console/terminal_platform.h"
#include "fuzz_platform.h"
#include "shell/menu_engine.h"
#include "shell/menu_table.h"
#include "state.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "keys_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

int terminal_side = -1;
std::unique_ptr<lin::Platform> terminal;

// What the platform wrote to the terminal, read and dropped so that it can
// never fill the pseudo-terminal.
void drain_output() {
  char buffer[4096];
  while (read(terminal_side, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A pseudo-terminal of 80x25 stands in for the user's terminal.
  terminal_side = posix_openpt(O_RDWR | O_NOCTTY);
  check(terminal_side >= 0 && grantpt(terminal_side) == 0 &&
            unlockpt(terminal_side) == 0,
        "no pseudo-terminal");
  int program_side = open(ptsname(terminal_side), O_RDWR | O_NOCTTY);
  check(program_side >= 0, "no pseudo-terminal");
  struct winsize size {};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(program_side, TIOCSWINSZ, &size);
  dup2(program_side, STDIN_FILENO);
  dup2(program_side, STDOUT_FILENO);
  close(program_side);
  fcntl(terminal_side, F_SETFL, O_NONBLOCK);
  setenv("TERM", "xterm-256color", 1);
  terminal = lin::make_terminal_platform();
  // The platform restores the terminal on every ending signal; libFuzzer
  // needs its own handlers (SIGALRM for -timeout among them) in their place.
  for (int sig : {SIGALRM, SIGINT, SIGTERM, SIGUSR1, SIGUSR2, SIGXFSZ}) {
    std::signal(sig, SIG_DFL);
  }
  drain_output();
  // Keys must come through at all.
  check(write(terminal_side, "a\x1b[B", 4) == 4, "the terminal took no key");
  check(terminal->poll_key() == "a", "a typed letter did not arrive");
  check(terminal->poll_key() == std::string("\0P", 2), "Down did not arrive");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  // What the terminal's input queue holds without a reader.
  if (size > 1024) return 0;
  if (size > 0) {
    check(write(terminal_side, data, size) == static_cast<ssize_t>(size),
          "the terminal did not take the input");
  }
  lin::FuzzPlatform platform;
  try {
    for (;;) {
      std::string key = terminal->poll_key();
      if (key.empty()) break;
      check(key.size() == 1 || (key.size() == 2 && key[0] == '\0'),
            "a key text that is neither a character nor an extended key");
      check(key != std::string(1, '\0'), "a lone zero byte as a key");
      platform.keys.push_back(key);
    }
  } catch (const lin::FatalError& e) {
    check(false, std::string("the input taken for ended: ") + e.what());
  }
  drain_output();

  // The keys through every menu, one after another, Esc when they run out.
  lin::State s(platform);
  lin::load_menu_table(s);
  for (int menu = 1; menu <= lin::kMenus && !platform.keys.empty(); ++menu) {
    const int choice = lin::run_menu(s, menu);
    const lin::MenuTable& t = s.menus;
    check(choice >= 0 &&
              choice <= t.menu_last_item[menu] - t.menu_first_item[menu] + 1,
          "a choice outside its menu");
    check(choice == t.menu_choice, "menu_choice differs from the answer");
  }
  return 0;
}
