// Rendering a printer stream as a PDF: the stream the strip printing of the
// report-file benchmark sends (200 reports of a 132-column chart, about
// 1.3 MB of report file, printed in two strips: 400 pages), in process for
// pages per second, and as whole runs of lineacle-print for its peak
// resident memory (counter max_rss_KiB), also on a stream ten times longer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench_support.h"
#include "print/print_file.h"
#include "shell/report_file_print.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

// LNACLE.PRN as the chart module prints that report file.
void make_printer_file(int repeat) {
  // The strip-printing benchmark's report file, REPEAT times over.
  lin::write_wide_report_file(200 * repeat, 50);
  lin::BenchPlatform platform;
  lin::State s{platform};
  s.printer.set_path("LNACLE.PRN");
  lin::print_report_file(s);
  s.printer.close();
}

void BM_RenderPrinterStream(benchmark::State& state) {
  lin::TempFolder folder;
  make_printer_file(1);
  long pages = 0;
  for (auto _ : state) {
    pages = lin::print_to_pdf("LNACLE.PRN", "LNACLE.PDF", lin::Paper::kFanfold)
                .pages;
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["pages_per_second"] = benchmark::Counter(
      static_cast<double>(pages) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["stream_KiB"] =
      static_cast<double>(std::filesystem::file_size("LNACLE.PRN") / 1024);
  state.counters["pdf_KiB"] =
      static_cast<double>(std::filesystem::file_size("LNACLE.PDF") / 1024);
}
BENCHMARK(BM_RenderPrinterStream)->Unit(benchmark::kMillisecond);

// Whole runs of lineacle-print; the child's peak memory from wait4.
void BM_PrintProgram(benchmark::State& state) {
  lin::TempFolder folder;
  make_printer_file(static_cast<int>(state.range(0)));
  long max_rss = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      execl(LINEACLE_PRINT_PATH, "lineacle-print", "LNACLE.PRN", nullptr);
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("lineacle-print failed");
      return;
    }
    max_rss = std::max(max_rss, usage.ru_maxrss);
  }
  state.counters["max_rss_KiB"] = static_cast<double>(max_rss);
  state.counters["stream_KiB"] =
      static_cast<double>(std::filesystem::file_size("LNACLE.PRN") / 1024);
}
BENCHMARK(BM_PrintProgram)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

}  // namespace
