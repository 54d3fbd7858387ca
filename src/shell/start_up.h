// The chart module's entry point and its outermost loop.
#pragma once

namespace lin {

struct State;

// Start-up in order: cursor hidden, screen cleared, title lines, printer
// width 150, settings at their start values, menu table; then main_loop.
// Never returns: the module ends by starting the main-menu program.
[[noreturn]] void start_up(State& s);

// The NO/YES confirmation. Returns on NO or Esc; on YES closes every file and
// starts the main-menu program in place of this one.
void confirm_quit(State& s);

}  // namespace lin
