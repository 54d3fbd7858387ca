#include "bench_support.h"

#include <cstdio>
#include <cstdlib>

#include "console/keys.h"

namespace lin {

std::string BenchPlatform::poll_key() { return ""; }

std::string BenchPlatform::wait_key(const Screen&) {
  std::fputs("benchmark: an operation waited for a key\n", stderr);
  std::abort();
}

std::string BenchPlatform::today() { return "01-02-2030"; }

void BenchPlatform::start_program(const std::string& name) {
  std::fprintf(stderr, "benchmark: an operation started %s\n", name.c_str());
  std::abort();
}

std::string EscPlatform::poll_key() { return kEsc; }

std::string EscPlatform::wait_key(const Screen& screen) {
  if (capture) shown = screen;
  return kEsc;
}

}  // namespace lin
