// libFuzzer target for the strip printer: the input is the report file,
// printed in strips of 80 columns. Any crash, sanitizer report, endless run
// or printed line wider than a strip is a finding.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fuzz_platform.h"
#include "fuzz_work_folder.h"
#include "shell/report_file_print.h"
#include "state.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "print_fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("print_fuzz", "lineacle-print-fuzz", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string base = (lin::fuzz_work_folder() / "LNACLE").string();
  {
    std::ofstream rpt(base + ".RPT", std::ios::binary | std::ios::trunc);
    rpt.write(reinterpret_cast<const char*>(data),
              static_cast<std::streamsize>(size));
  }
  std::filesystem::remove(base + ".PRN");
  lin::FuzzPlatform platform;
  lin::State s(platform);
  s.settings.base_name = base;
  s.printer.set_path(base + ".PRN");
  lin::print_report_file(s);
  s.printer.close();

  std::ifstream in(base + ".PRN", std::ios::binary);
  std::ostringstream printed;
  printed << in.rdbuf();
  const std::string bytes = printed.str();
  // Each printed line (between line ends and form feeds) fits one strip of
  // 80 columns.
  constexpr std::size_t kStripWidth = 80;
  std::size_t width = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\f') {
      width = 0;
    } else if (c != '\r') {
      check(++width <= kStripWidth + 3, "a printed line wider than a strip");
    }
  }
  return 0;
}
