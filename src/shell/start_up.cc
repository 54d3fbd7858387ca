#include "shell/start_up.h"

#include <cstdlib>

#include "state.h"

namespace lin {

[[noreturn]] void start_up(State&) { std::abort(); }
[[noreturn]] void main_loop(State&) { std::abort(); }
void confirm_quit(State&) {}

}  // namespace lin
