// lineacle-build-sample: writes LNACLE.DB1 and LNACLE.DB2 from the readable
// sample family source.
//
//   lineacle-build-sample [--source FILE] [FOLDER]
//
// FOLDER (created when missing) defaults to the current folder, FILE to the
// sample family of the source tree this program was built from.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "console/standard_descriptors.h"
#include "sample/sample_source.h"

#ifndef LINEACLE_SAMPLE_SOURCE
#define LINEACLE_SAMPLE_SOURCE "examples/sample_family.txt"
#endif

namespace {

int usage() {
  std::cerr << "usage: lineacle-build-sample [--source FILE] [FOLDER]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  lin::ensure_standard_descriptors();
  std::string source_path = LINEACLE_SAMPLE_SOURCE;
  std::filesystem::path folder = ".";
  bool have_folder = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--source" && i + 1 < argc) {
      source_path = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      usage();
      return 0;
    } else if (!arg.empty() && arg[0] != '-' && !have_folder) {
      folder = arg;
      have_folder = true;
    } else {
      return usage();
    }
  }

  std::ifstream in(source_path, std::ios::binary);
  if (!in) {
    std::cerr << "lineacle-build-sample: cannot read " << source_path << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    lin::SampleDatabase db =
        lin::build_sample_database(text.str(), source_path);
    std::filesystem::create_directories(folder);
    lin::write_sample_database(db, folder);
    std::cout << "lineacle-build-sample: " << db.person_count
              << " individuals and " << db.place_count << " places written to "
              << (folder / "LNACLE.DB1").string() << " and "
              << (folder / "LNACLE.DB2").string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "lineacle-build-sample: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
