// lineacle_terminal_figures: measures the chart module on a pseudo-terminal
// and prints the figures. Not a test: the numbers depend on the machine.
//   start-up     process start to the CHARTS bar drawn
//   idle CPU     CPU time used in 5 seconds of waiting at the CHARTS bar
//   peak memory  the largest resident size, with 999 individuals loaded
//   Esc latency  Esc sent to the screen changing
#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "support/person_records.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start)
      .count();
}

bool at_charts_bar(const PtySession& p) {
  return p.row_text(3).starts_with("PEDIGREE  DESCENDANTS") &&
         p.row_attrs(3).starts_with("RRRRRRRR.") &&
         p.row_text(4).starts_with("Standard Pedigree Chart ") &&
         p.row_text(5).starts_with("=====");
}

bool at_quit_bar(const PtySession& p) {
  return p.row_text(3).starts_with("NO  YES  ");
}

PtyOptions charts(const TempFolder& folder) {
  PtyOptions o;
  o.program = LINEACLE_CHARTS_PATH;
  o.folder = folder.path().string();
  return o;
}

// Nanoseconds the process has spent on a CPU, or -1.
long long cpu_ns(pid_t pid) {
  clockid_t clock;
  struct timespec t {};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) {
    return -1;
  }
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}

long status_kib(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(field + ":")) {
      std::istringstream words(line.substr(field.size() + 1));
      long kib = -1;
      words >> kib;
      return kib;
    }
  }
  return -1;
}

void summary(const char* what, std::vector<double> values, const char* unit) {
  std::sort(values.begin(), values.end());
  std::printf("%-14s median %.2f %s, min %.2f, max %.2f (%zu runs)\n", what,
              values[values.size() / 2], unit, values.front(), values.back(),
              values.size());
}

void write_family() {
  std::vector<PersonSpec> people;
  for (int n = 1; n <= 999; ++n) {
    PersonSpec p;
    p.number = n;
    p.sex = n % 2 == 0 ? '1' : '2';
    p.father = 2 * n <= 999 ? 2 * n : 0;
    p.mother = 2 * n + 1 <= 999 ? 2 * n + 1 : 0;
    p.spouse = n % 2 == 0 ? n + 1 : n - 1;
    p.birth_date = "01-02-1900";
    p.name = "PERSON" + std::to_string(n) + ", GIVEN NAME";
    people.push_back(p);
  }
  make_individuals_file(people);
}

int run() {
  TempFolder folder;
  write_family();

  std::vector<double> start_up;
  for (int i = 0; i < 20; ++i) {
    auto start = Clock::now();
    PtySession p(charts(folder));
    if (!p.wait_until_now(at_charts_bar)) {
      std::fprintf(stderr, "the CHARTS bar never came:\n%s",
                   p.screen_dump().c_str());
      return 1;
    }
    start_up.push_back(ms_since(start));
  }
  summary("start-up", start_up, "ms");

  PtySession p(charts(folder));
  if (!p.wait_until(at_charts_bar)) return 1;
  long long before = cpu_ns(p.pid());
  // Five seconds of reading whatever the program writes (nothing, we hope).
  p.wait_until_now([](const PtySession&) { return false; },
                   std::chrono::seconds(5));
  long long after = cpu_ns(p.pid());
  if (before < 0 || after < 0) {
    std::fprintf(stderr, "cannot read the CPU clock of the program\n");
    return 1;
  }
  std::printf(
      "%-14s %.3f ms of CPU in 5 s at the CHARTS bar (%.2f ms to get "
      "there)\n",
      "idle CPU", (after - before) / 1e6, before / 1e6);

  std::vector<double> esc;
  for (int i = 0; i < 20; ++i) {
    auto start = Clock::now();
    p.send(kEscBytes);
    if (!p.wait_until_now(at_quit_bar)) return 1;
    esc.push_back(ms_since(start));
    p.settle();
    start = Clock::now();
    p.send(kEscBytes);
    if (!p.wait_until_now(at_charts_bar)) return 1;
    esc.push_back(ms_since(start));
    p.settle();
  }
  summary("Esc latency", esc, "ms");

  // RUN loads all 999 individuals, then asks for a SELECT first.
  p.send("p");
  p.send("r");
  if (!p.wait_for_text(25, "Use SELECT option before RUN")) return 1;
  long hwm = status_kib(p.pid(), "VmHWM");
  kill(p.pid(), SIGTERM);
  p.wait_exit();
  std::printf("%-14s %.2f MiB (VmHWM %.2f MiB) with 999 individuals loaded\n",
              "peak memory", p.child_usage().ru_maxrss / 1024.0, hwm / 1024.0);
  return 0;
}

}  // namespace
}  // namespace lin

int main() { return lin::run(); }
