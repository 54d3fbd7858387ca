// libFuzzer target for lineacle-edit and, through it, every editing
// operation: the input, split at empty lines, is up to four commands, each
// split at line feeds into its arguments, run in turn over the sample family
// in a work folder. A finding: a crash or sanitizer report, a status other
// than 0, 1 or 2, a message without the program's name or with a control
// byte, a database that a command leaves unreadable, a file left beside it,
// or saved changes that undo does not take back to the sample family's very
// bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "family/family_database.h"
#include "fuzz_work_folder.h"
#include "maintain/edit_command.h"
#include "sample/sample_source.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "edit_fuzz: %s\n", what.c_str());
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

struct Run {
  int status;
  std::string out, err;
};

Run edit(const std::vector<std::string>& args) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  check(out != nullptr && err != nullptr, "no temporary files");
  // What is saved, not how durably, is under test.
  Run r{lin::run_edit_command(args, out, err, lin::Durability::kUnsynced),
        contents(out), contents(err)};
  std::fclose(out);
  std::fclose(err);
  std::filesystem::current_path(lin::fuzz_work_folder());
  return r;
}

std::string sample1, sample2;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("edit_fuzz", "lineacle-edit-fuzz", true);
  lin::write_sample_database(
      lin::build_sample_database(read_bytes(LINEACLE_SAMPLE_SOURCE),
                                 "sample_family.txt"),
      ".");
  sample1 = read_bytes("LNACLE.DB1");
  sample2 = read_bytes("LNACLE.DB2");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size > 4096) return 0;
  std::vector<std::vector<std::string>> commands(1, {std::string()});
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c != '\n') {
      commands.back().back().push_back(c);
    } else if (commands.back().back().empty() && commands.back().size() > 1) {
      commands.back().pop_back();
      if (commands.size() == 4) break;
      commands.push_back({std::string()});
    } else {
      commands.back().emplace_back();
    }
  }
  for (auto& args : commands) {
    // The work folder is the one folder edited: no other folder is named.
    for (std::string& a : args)
      if (a.rfind("--db", 0) == 0) a = "--yes";
  }

  for (const char* name : {"LNACLE.DB1", "LNACLE.DB2", "LNACLE.UND"})
    std::filesystem::remove(name);
  std::ofstream("LNACLE.DB1", std::ios::binary) << sample1;
  std::ofstream("LNACLE.DB2", std::ios::binary) << sample2;

  // How many saved changes are there to take back.
  int saved = 0;
  for (const auto& args : commands) {
    const std::string before =
        read_bytes("LNACLE.DB1") + "\n" + read_bytes("LNACLE.DB2");
    const Run r = edit(args);
    check(r.status >= 0 && r.status <= 2, "a status other than 0, 1 or 2");
    if (r.status != 0 || !r.err.empty())
      check(r.err.rfind("lineacle-edit: ", 0) == 0,
            "a message without the program's name: " + r.err);
    for (unsigned char c : r.err)
      check(c >= 0x20 ? c != 0x7F : c == '\n', "a control byte in a message");
    try {
      lin::read_family();
    } catch (const std::exception& e) {
      check(false, std::string("the database left unreadable: ") + e.what());
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string file = entry.path().filename().string();
      check(
          file == "LNACLE.DB1" || file == "LNACLE.DB2" || file == "LNACLE.UND",
          "a file left beside the database: " + file);
    }
    const bool changed =
        before != read_bytes("LNACLE.DB1") + "\n" + read_bytes("LNACLE.DB2");
    check(!changed || r.status == 0, "a change made by a failed command");
    if (r.out.rfind("took back: ", 0) == 0)
      --saved;
    else if (changed)
      ++saved;
  }
  // Every change saved is taken back in turn, to the very bytes it began
  // with.
  check(saved >= 0, "more changes taken back than were saved");
  for (int k = 0; k < saved; ++k) {
    const Run r = edit({"undo"});
    check(r.status == 0, "a saved change that cannot be taken back: " + r.err);
  }
  check(read_bytes("LNACLE.DB1") == sample1 &&
            read_bytes("LNACLE.DB2") == sample2,
        "undo does not lead back to the files as they were");
  return 0;
}
