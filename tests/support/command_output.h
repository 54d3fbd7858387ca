// A program's run function called with temporary files for its standard
// output and error, and what it wrote to each.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace lin {

struct CommandOutput {
  int status = -1;
  std::string out;
  std::string err;
};

// Everything written to F so far, read from its start.
std::string file_contents(std::FILE* f);

// Calls RUN with a fresh temporary file as OUT and another as ERR; returns
// its status and both files' contents.
CommandOutput capture_output(
    const std::function<int(std::FILE* out, std::FILE* err)>& run);

}  // namespace lin
