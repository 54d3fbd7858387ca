/*
 * Lends two temporary files to a callback, then reads both back through the same handles, so the
 * callback must leave them open.
 */
#include "support/command_output.h"

namespace lin {

std::string file_contents(std::FILE* f) {
  std::string text;
  // Rewinding also lets the stream switch from writing to reading.
  std::rewind(f);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    text.append(buffer, n);
  return text;
}

CommandOutput capture_output(
    const std::function<int(std::FILE* out, std::FILE* err)>& run) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  CommandOutput o;
  o.status = run(out, err);
  o.out = file_contents(out);
  o.err = file_contents(err);
  std::fclose(out);
  std::fclose(err);
  return o;
}

}  // namespace lin
