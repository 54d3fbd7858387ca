// lineacle-build-sample: writes LNACLE.DB1 and LNACLE.DB2 from the readable
// sample family source.
//
//   lineacle-build-sample [--source FILE] [--force] [--db FOLDER | FOLDER]
//
// FOLDER (created when missing) defaults to the current folder, FILE to the
// sample family installed beside this program, or else that of the source
// tree it was built from.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/program_launcher.h"
#include "console/standard_descriptors.h"
#include "db/database_files.h"
#include "sample/sample_source.h"

#ifndef LINEACLE_SAMPLE_SOURCE
#define LINEACLE_SAMPLE_SOURCE "examples/sample_family.txt"
#endif
// Where an installed copy keeps the sample, from the folder of the program.
#ifndef LINEACLE_INSTALLED_SAMPLE
#define LINEACLE_INSTALLED_SAMPLE "../share/lineacle/sample_family.txt"
#endif

namespace {

constexpr lin::ExitStatus kExitStatuses[] = {
    {0, "the database was written"},
    {1,
     "a database is already there (see --force), the source could not be\n"
     "     read or is malformed, or a write failed"},
    {2, "a usage error"},
};

constexpr lin::ProgramHelp kHelp = {
    "lineacle-build-sample",
    "usage: lineacle-build-sample [--db DIR] [--source FILE] [--force]\n"
    "       lineacle-build-sample [--source FILE] [--force] DIR\n"
    "  Writes LNACLE.DB1 and LNACLE.DB2 in DIR (created when missing;\n"
    "  default: the current folder) from the readable sample family source.\n"
    "  --db DIR       the folder to write the database in; DIR alone says\n"
    "                 the same\n"
    "  --source FILE  the source to build from (default: the sample family\n"
    "                 installed with the package)\n"
    "  --force        replace a database that is already there\n"
    "  --help         show this text\n"
    "  --version      show the version\n",
    kExitStatuses,
};

std::string default_source() {
  const std::string folder = lin::program_folder();
  if (!folder.empty()) {
    std::filesystem::path installed =
        std::filesystem::path(folder) / LINEACLE_INSTALLED_SAMPLE;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(installed, ignored)) {
      return installed.lexically_normal().string();
    }
  }
  return LINEACLE_SAMPLE_SOURCE;
}

}  // namespace

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  if (auto status = lin::answer_help_or_version(kHelp, argc, argv)) {
    return *status;
  }
  std::string source_path = default_source();
  std::filesystem::path folder = ".";
  bool have_folder = false;
  bool force = false;
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    lin::ArgumentReader r(args);
    while (r.next()) {
      if (r.is("--force")) {
        force = true;
      } else if (r.is("--source")) {
        source_path = r.value();
      } else if (r.is_option() && !r.is("--db")) {
        return lin::usage_error(kHelp, "unknown option " + r.arg());
      } else {
        // --db DIR, as the other programs name the database's folder; a
        // folder alone, as this one always took it.
        const std::string named = r.is("--db") ? r.value() : r.arg();
        if (named.empty())
          return lin::usage_error(kHelp, r.is("--db") ? "--db needs a folder"
                                                      : "an empty folder name");
        if (have_folder) return lin::usage_error(kHelp, "one folder at a time");
        folder = named;
        have_folder = true;
      }
    }
  } catch (const lin::UsageError& e) {
    return lin::usage_error(kHelp, e.message);
  }

  // A family kept in the folder is not the sample's to replace, as with an
  // import.
  for (const char* name : {lin::kIndividualsFileName, lin::kPlaceFileName}) {
    std::error_code ec;
    const std::filesystem::path file = folder / name;
    if (!force && std::filesystem::file_size(file, ec) > 0 && !ec) {
      std::cerr << "lineacle-build-sample: " << file.string()
                << " already holds a database; it is left as it is\n"
                << "lineacle-build-sample: use --force to replace it\n";
      return 1;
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
              << (folder / lin::kIndividualsFileName).string() << " and "
              << (folder / lin::kPlaceFileName).string() << "\n";
  } catch (const std::exception& e) {
    std::cerr << "lineacle-build-sample: " << e.what() << "\n";
    return 1;
  }
  // std::cout writes through to stdout, which the check flushes.
  return lin::checked_output_status(kHelp, 0);
} catch (...) {
  return lin::failed_at_main("lineacle-build-sample");
}
