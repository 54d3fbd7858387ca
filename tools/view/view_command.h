// lineacle-view: the chart view moved around another individual of the
// family store, or where it stands now.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace lin {

class Store;

// Where the view of STORE stands, in one line (UTF-8): "The chart view
// VERB around I12, Ash, John (1860-1931): 999 records of 741 of the
// store's 2,157 individuals."
std::string view_standing(Store& store, const std::string& verb);

// ARGS without the program name. Returns the exit status.
int run_view_command(const std::vector<std::string>& args, std::FILE* out,
                     std::FILE* err);

}  // namespace lin
