#include "report_cli/pdf_output.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "console/fatal_error.h"

namespace lin {

namespace {

constexpr const char* kRenderer = "lineacle-print";

// lineacle-print in the folder of this program, as installed and as built:
// like every program of the package it never runs one found in the current
// folder or on the PATH, which could be any program of that name. Empty
// when this program's own folder cannot be known.
std::string renderer_beside_this_program() {
  std::error_code ec;
  const std::filesystem::path self =
      std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "" : (self.parent_path() / kRenderer).string();
}

std::string capture_prefix() {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  return (folder / ("lineacle-report-" + std::to_string(::getpid()) + "-"))
      .string();
}

}  // namespace

PrinterCapture::PrinterCapture() : file_(capture_prefix(), capture_prefix()) {
  file_.close();
}

int print_capture_as_pdf(const PrinterCapture& capture, const std::string& pdf,
                         const std::string& title, std::FILE* err) {
  const std::string beside = renderer_beside_this_program();
  if (beside.empty()) {
    std::fprintf(err,
                 "lineacle-report: --pdf needs %s beside this program, whose "
                 "folder cannot be read from /proc/self/exe\n",
                 kRenderer);
    return 1;
  }
  // The names go to lineacle-print as arguments of their own (no shell sees
  // them), each where no name can be taken for an option.
  std::vector<std::string> args = {kRenderer, "-o", pdf,           "--title",
                                   title,     "--", capture.path()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  int messages[2];
  if (::pipe2(messages, O_CLOEXEC) != 0) {
    std::fprintf(err, "lineacle-report: cannot start %s: %s\n", kRenderer,
                 std::strerror(errno));
    return 1;
  }
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Killed with this program, the renderer would go on and write the PDF
    // of a run that was stopped; it ends instead, removing its own
    // temporary file.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) _exit(127);
    // Its summary would mix with the report on standard output.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 1);
    ::dup2(messages[1], 2);
    ::execv(beside.c_str(), argv.data());
    _exit(127);
  }
  ::close(messages[1]);
  std::string said;
  char buffer[1024];
  ssize_t n;
  while ((n = ::read(messages[0], buffer, sizeof buffer)) > 0 ||
         (n < 0 && errno == EINTR)) {
    if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(messages[0]);
  if (pid < 0) {
    std::fprintf(err, "lineacle-report: cannot start %s: %s\n", kRenderer,
                 std::strerror(errno));
    return 1;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return 0;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 127) {
    std::fprintf(err,
                 "lineacle-report: --pdf needs %s beside this program: %s\n",
                 kRenderer, beside.c_str());
    return 1;
  }
  // lineacle-print's own words, said as this program's.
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
