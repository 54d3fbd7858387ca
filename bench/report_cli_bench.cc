// Whole runs of lineacle-report, from process start to exit, for each chart
// on the sample family and on a generated database of 999 individuals. The
// child's peak resident memory is reported as the counter max_rss_KiB.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/person_record.h"
#include "db/person_tables.h"
#include "sample/sample_source.h"
#include "support/temp_folder.h"

namespace {

// The folders live until the process ends and are removed then.
std::filesystem::path sample_folder() {
  // Built on the first call and reused by later ones, so repeated runs of a benchmark share one
  // database. Being static, it can be used inside the lambda without a capture, and it must be
  // declared before the folder that is initialised from it.
  static const lin::TempFolder holder(lin::TempFolder::kStayOutside);
  static std::filesystem::path folder = [] {
    const std::filesystem::path& f = holder.path();
    lin::write_sample_database(
        lin::build_sample_database(lin::read_file(LINEACLE_SAMPLE_SOURCE),
                                   "sample_family.txt"),
        f);
    return f;
  }();
  return folder;
}

// A binary tree of 999: the parents of n are n / 2 and its spouse, so 1 has
// every other individual among its descendants.
std::filesystem::path large_folder() {
  static const lin::TempFolder holder(lin::TempFolder::kStayOutside);
  static std::filesystem::path folder = [] {
    const std::filesystem::path& f = holder.path();
    std::string individuals, places;
    for (int n = 1; n <= lin::kMaxIndividuals; ++n) {
      lin::PersonFields p;
      p.number = n;
      p.sex = n % 2 ? '2' : '1';
      int parent = n / 2;
      // Couples are an even father and the odd mother after him, so an odd n / 2 is rounded down
      // to reach the father. For n = 999, n / 2 is 499, giving father 498 and mother 499; 4 to 7
      // all get 2 and 3. For 1 to 3 the result is 0, no parents.
      p.father = parent % 2 == 0 ? parent : parent - 1 > 0 ? parent - 1 : 0;
      p.mother = p.father > 0 ? p.father + 1 : 0;
      p.spouse = n % 2 ? n - 1 : n + 1 <= lin::kMaxIndividuals ? n + 1 : 0;
      // Runs from 1 to 20, matching the 20 place records written below; a larger modulus would
      // need more of them.
      p.birth_place = n % 20 + 1;
      p.birth_date = " 4JUN1890";
      p.death_date = "12DEC1960";
      p.name =
          "Surname" + std::to_string(n % 97) + ", Given " + std::to_string(n);
      individuals += lin::encode_person_record(p);
    }
    for (int i = 1; i <= 20; ++i) {
      places += lin::encode_place_record("Place " + std::to_string(i));
    }
    // Each temporary stream is closed at the end of its statement, so both files are complete
    // before a child process opens them.
    std::ofstream(f / "LNACLE.DB1", std::ios::binary) << individuals;
    std::ofstream(f / "LNACLE.DB2", std::ios::binary) << places;
    return f;
  }();
  return folder;
}

// Calls the folder function before the timed loop, which keeps building the database out of the
// figures. The argument pointers refer to the strings in program and args, so neither may change
// once argv is filled.
void run_command(benchmark::State& state, std::filesystem::path (*folder)(),
                 std::vector<std::string> args) {
  std::filesystem::path dir = folder();
  std::vector<char*> argv;
  std::string program = LINEACLE_REPORT_PATH;
  argv.push_back(program.data());
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  long max_rss = 0;
  for (auto _ : state) {
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      // Only the child changes folder, so the benchmark process stays where it was. The child
      // leaves through _exit, which skips static destructors; a plain exit would remove the shared
      // folders. Both 126 and 127 are caught by the status check below.
      if (chdir(dir.c_str()) != 0) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    // Unlike RUSAGE_CHILDREN, this gives the usage of this one child; the maximum is then kept
    // over the iterations.
    wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("lineacle-report failed");
      break;
    }
    if (usage.ru_maxrss > max_rss) max_rss = usage.ru_maxrss;
  }
  state.counters["max_rss_KiB"] = static_cast<double>(max_rss);
}

struct Run {
  const char* name;
  std::filesystem::path (*folder)();
  std::vector<std::string> args;
};

const Run kRuns[] = {
    {"sample/pedigree",
     sample_folder,
     {"pedigree", "152", "--generations", "8", "--dates", "--ids"}},
    {"sample/ancestors",
     sample_folder,
     {"ancestors", "152", "--generations", "11", "--dates"}},
    {"sample/descendants", sample_folder, {"descendants", "1", "--dates"}},
    {"sample/family", sample_folder, {"family", "33"}},
    {"sample/scan", sample_folder, {"scan", "Ash"}},
    {"sample/relations", sample_folder, {"relations", "152", "156"}},
    {"999/pedigree",
     large_folder,
     {"pedigree", "999", "--generations", "8", "--dates", "--ids"}},
    {"999/ancestors",
     large_folder,
     {"ancestors", "999", "--generations", "11", "--dates"}},
    {"999/descendants", large_folder, {"descendants", "1", "--dates"}},
    {"999/family", large_folder, {"family", "2"}},
    {"999/scan", large_folder, {"scan", "Surname"}},
    {"999/relations", large_folder, {"relations", "998", "640"}},
};

// Runs during static initialisation, before main, and relies on kRuns being defined above it in
// the same file. Only function pointers are stored, so no folder is made until its benchmark runs.
// Real time is used because the work happens in the child, outside this process's own CPU time.
const bool kRegistered = [] {
  for (const Run& r : kRuns) {
    benchmark::RegisterBenchmark(
        (std::string("ReportCommand/") + r.name).c_str(),
        [r](benchmark::State& state) { run_command(state, r.folder, r.args); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
