#include "bench_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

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

void write_wide_report_file(int reports, int body_lines) {
  std::ofstream out("LNACLE.RPT", std::ios::binary);
  for (int r = 0; r < reports; ++r) {
    out << std::string(71, '=') << " 01-02-30\r\n"
        << std::string(30, ' ') << "PEDIGREE of SOMEONE\r\n"
        << std::string(80, '=') << "\r\n\r\n";
    for (int i = 0; i < body_lines; ++i) {
      out << std::string(60, 'a') << std::string(72, 'b') << "\r\n";
    }
  }
}

}  // namespace lin
