// lineacle-view: the chart view moved around another individual of the
// family store, or where it stands now.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

// ARGS without the program name. Returns the exit status.
int run_view_command(const std::vector<std::string>& args, std::FILE* out,
                     std::FILE* err);

}  // namespace lin
