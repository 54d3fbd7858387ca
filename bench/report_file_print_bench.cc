// Speed of printing a large report file in strips: 200 reports of a 132-column
// chart, each a heading and 50 body lines (10,800 lines, about 1.3 MB), which
// take two strips.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "shell/report_file_print.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

void write_report_file(int reports, int body_lines) {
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

void BM_PrintReportFile(benchmark::State& state) {
  lin::TempFolder folder;
  write_report_file(200, 50);
  auto file_bytes = std::filesystem::file_size("LNACLE.RPT");

  // Printing waits for no key; nothing here is ever asked for one.
  lin::BenchPlatform platform;
  for (auto _ : state) {
    lin::State s{platform};
    s.printer.set_path("/dev/null");
    lin::print_report_file(s);
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(file_bytes));
}

}  // namespace

BENCHMARK(BM_PrintReportFile)->Unit(benchmark::kMillisecond);
