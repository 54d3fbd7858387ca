// The work folder of a fuzz target: a fresh folder under the temporary
// folder, made once from LLVMFuzzerInitialize and removed with everything in
// it when the target exits.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace lin {

inline std::filesystem::path& fuzz_work_folder() {
  static std::filesystem::path folder;
  return folder;
}

// Makes the folder NAME-XXXXXX and, when ENTER, makes it the current folder
// (left again before it is removed). A folder that cannot be made ends the
// run with a line naming TARGET.
inline void make_fuzz_work_folder(const char* target, const std::string& name,
                                  bool enter) {
  static bool entered = false;
  std::string pattern =
      (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "%s: cannot make a work folder\n", target);
    std::abort();
  }
  fuzz_work_folder() = pattern;
  if (enter) {
    std::filesystem::current_path(fuzz_work_folder());
    entered = true;
  }
  std::atexit([] {
    std::error_code ec;
    if (entered) std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(fuzz_work_folder(), ec);
  });
}

}  // namespace lin
