#include "report_cli/pdf_output.h"

#include <filesystem>
#include <string>

#include "console/program_launcher.h"

namespace lin {

namespace {

constexpr const char* kRenderer = "lineacle-print";

// What the captures stand for: the printer file of lineacle-report, never
// made itself. They are its temporary files, named as every other, so
// those of a run killed where it could not clean up go with the next run.
std::string capture_target() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  return (folder / "lineacle-report.PRN").string();
}

std::string capture_prefix(const std::string& target) {
  remove_stale_temporaries(target);
  return temporary_prefix(target);
}

}  // namespace

PrinterCapture::PrinterCapture()
    : file_(capture_prefix(capture_target()), capture_target()) {
  file_.close();
}

int print_capture_as_pdf(const PrinterCapture& capture, const std::string& pdf,
                         const std::string& title, std::FILE* err) {
  const std::string beside = program_beside_this_one(kRenderer);
  if (beside.empty()) {
    std::fprintf(err,
                 "lineacle-report: --pdf needs %s beside this program, whose "
                 "folder cannot be read from /proc/self/exe\n",
                 kRenderer);
    return 1;
  }
  // The names go to lineacle-print as arguments of their own (no shell sees
  // them), each where no name can be taken for an option. Its summary is
  // not shown: it would mix with the report on standard output. Killed with
  // this program, it ends too, removing its own temporary file, rather
  // than write the PDF of a run that was stopped.
  const ProgramRun run = run_program_beside(
      kRenderer, {"-o", pdf, "--title", title, "--", capture.path()});
  if (run.started && run.status == 0) return 0;
  if (!run.started) {
    std::fprintf(err,
                 "lineacle-report: --pdf needs %s beside this program: %s\n",
                 kRenderer, beside.c_str());
    return 1;
  }
  // lineacle-print's own words, said as this program's.
  const std::string& said = run.errors;
  const std::string prefix = std::string(kRenderer) + ": ";
  std::size_t at = 0;
  while (at < said.size()) {
    std::size_t end = said.find('\n', at);
    if (end == std::string::npos) end = said.size();
    std::string line = said.substr(at, end - at);
    if (line.starts_with(prefix)) line.erase(0, prefix.size());
    std::fprintf(err, "lineacle-report: %s\n", line.c_str());
    at = end + 1;
  }
  if (said.empty()) {
    std::fprintf(err, "lineacle-report: %s failed; no PDF was written\n",
                 kRenderer);
  }
  return 1;
}

}  // namespace lin
