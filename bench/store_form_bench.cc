// The CHANGE form opened over Gramps' example tree in the family store:
// the store opened, the individual found by the view's record map and read
// with their name's parts, birth and death, and the form drawn, up to the
// first wait for a key (Esc leaves the untouched form at once).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "gedcom/import.h"
#include "maintain/edit_form.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

// A folder holding Gramps' example tree imported (store and view), made
// once; "" when gramps or its example is not installed.
const std::string& gramps_folder() {
  static std::string folder;
  static bool tried = false;
  if (tried) return folder;
  tried = true;
  const char* example = "/usr/share/doc/gramps/example/gramps/example.gramps";
  if (!std::filesystem::exists(example)) return folder;
  const std::string name = lin::folder_until_exit();
  const std::string made = name;
  const std::string command = "cd '" + made + "' && env -u DISPLAY HOME='" +
                              made + "' gramps -y -q -C ex -i " + example +
                              " -e example.ged >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return folder;
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(made);
  lin::ImportOptions options;
  options.gedcom_path = "example.ged";
  const lin::ImportResult r = lin::import_gedcom(options);
  std::filesystem::current_path(back);
  if (r.outcome == lin::ImportOutcome::kImported) folder = made;
  return folder;
}

void BM_OpenChangeFormOverGrampsStore(benchmark::State& state) {
  const std::string& folder = gramps_folder();
  if (folder.empty()) {
    state.SkipWithError("gramps or its example tree is not installed");
    return;
  }
  const std::filesystem::path back = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  lin::EscPlatform platform;
  lin::State s(platform);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        lin::run_edit_form(s, lin::FormPurpose::kChange, 500));
  }
  std::filesystem::current_path(back);
}
BENCHMARK(BM_OpenChangeFormOverGrampsStore)->Unit(benchmark::kMicrosecond);

}  // namespace
