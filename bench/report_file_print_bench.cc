// Speed of printing a large report file in strips: 200 reports of a 132-column
// chart, each a heading and 50 body lines (10,800 lines, about 1.3 MB), which
// take two strips.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "shell/report_file_print.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

void BM_PrintReportFile(benchmark::State& state) {
  lin::TempFolder folder;
  lin::write_wide_report_file(200, 50);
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
