// The real terminal: ncursesw, the code page 437 glyphs, keys decoded to the
// program's key texts, signal handlers that restore the terminal.
#pragma once

#include <memory>
#include <string>

#include "console/platform.h"

namespace lin {

// Checks that standard input and output are a terminal able to address the
// cursor; returns an error line (and changes nothing) when they are not.
std::string terminal_problem();

// Takes over the terminal until destroyed. REQUIRES: terminal_problem() == "".
std::unique_ptr<Platform> make_terminal_platform();

// Restores the terminal as it was found; safe to call more than once.
void restore_terminal();

}  // namespace lin
