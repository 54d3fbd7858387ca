// libFuzzer target for lineacle-report's command line: the input, split at
// line feeds, is the argument list, run over the sample family in a work
// folder. Paths are kept inside that folder. Any crash, sanitizer report,
// status other than 0, 1 or 2, message that does not begin with the
// program's name or holds a control byte, or change to the database is a
// finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_work_folder.h"
#include "report_cli/batch_platform.h"
#include "report_cli/report_command.h"
#include "sample/sample_source.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "report_args_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string contents(std::FILE* f) {
  std::string out;
  std::rewind(f);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    out.append(buffer, n);
  return out;
}

std::string database_bytes;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("report_args_fuzz", "lineacle-args-fuzz", true);
  const std::string source = read_bytes(LINEACLE_SAMPLE_SOURCE);
  lin::write_sample_database(
      lin::build_sample_database(source, "sample_family.txt"), ".");
  std::filesystem::create_directory("other");
  lin::write_sample_database(
      lin::build_sample_database(source, "sample_family.txt"), "other");
  std::filesystem::create_directory("empty");
  std::ofstream("plain.txt") << "x";
  database_bytes = read_bytes("LNACLE.DB1") + read_bytes("LNACLE.DB2");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size > 4096) return 0;
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  // Paths stay in the work folder: no folder part, no way up.
  for (std::string& a : args) {
    if (a.find('/') != std::string::npos || a == "..") a = "out.prn";
  }

  lin::BatchPlatform batch;
  batch.date = "01-02-2030";
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  check(out != nullptr && err != nullptr, "no temporary files");
  const int status = lin::run_report_command(batch, args, out, err);
  const std::string said = contents(err);
  std::fclose(out);
  std::fclose(err);

  check(status >= 0 && status <= 2, "a status other than 0, 1 or 2");
  if (status != 0) {
    check(said.rfind("lineacle-report: ", 0) == 0,
          "a message without the program's name: " + said);
  }
  for (unsigned char c : said) {
    check(c >= 0x20 ? c != 0x7F : c == '\n', "a control byte in a message");
  }
  check(read_bytes("LNACLE.DB1") + read_bytes("LNACLE.DB2") == database_bytes,
        "the database changed");

  // Whatever the command left in the folder goes, the database stays.
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != "LNACLE.DB1" && name != "LNACLE.DB2" && name != "other" &&
        name != "empty" && name != "plain.txt") {
      std::error_code ec;
      std::filesystem::remove_all(entry.path(), ec);
    }
  }
  return 0;
}
