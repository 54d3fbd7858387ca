#include "console/terminal_platform.h"

namespace lin {

// Placeholder until the ncurses backend lands.
std::string terminal_problem() {
  return "lineacle-charts: no terminal support yet";
}
std::unique_ptr<Platform> make_terminal_platform() { return nullptr; }
void restore_terminal() {}

}  // namespace lin
