// libFuzzer target for the command lines of lineacle-import, lineacle-export
// and lineacle-print: the input's first byte chooses the program, the rest,
// split at line feeds, is its argument list, run in a work folder holding
// the sample family, a GEDCOM file, a printer file, a FIFO, a folder with a
// database of its own and a plain file. Paths stay inside that folder. Any
// crash, sanitizer report, wait on the FIFO, status other than 0, 1 or 2,
// message that does not begin with the program's name or holds a control
// byte, change to any file of a database but by an import that said it
// wrote one, an unsound database after an import, a replaced FIFO or a
// temporary file left behind is a finding.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/file_replacement.h"
#include "db/database_files.h"
#include "family/family_database.h"
#include "fuzz_work_folder.h"
#include "gedcom/export_command.h"
#include "print/print_command.h"
#include "sample/sample_source.h"

// lineacle-import's main, as the program runs it.
#define main lineacle_import_main
#include "../tools/gedcom/import_main.cc"
#undef main

namespace {

namespace fs = std::filesystem;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "command_args_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

// True when NAME is a temporary file of some file, as the replacement
// file names them.
bool is_temporary(const std::string& name) {
  const std::size_t at = name.rfind(".new-");
  return at != std::string::npos &&
         lin::is_temporary_of(name, name.substr(0, at));
}

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string contents(std::FILE* f) {
  std::string out;
  std::fflush(f);
  std::rewind(f);
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    out.append(buffer, n);
  return out;
}

// The files the programs must leave as they are, and what they hold.
struct Kept {
  std::string name;
  std::string bytes;
};
std::vector<Kept> kept;
const char* const kFixed[] = {
    "LNACLE.DB1", "LNACLE.DB2", "LNACLE.UND",       "LNACLE.PRN",
    "family.ged", "plain.txt",  "other/LNACLE.DB1", "other/LNACLE.DB2"};

void write_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs FN with standard output and error on temporary files; returns
// what both said, in order of output then error.
template <typename Fn>
int with_descriptors_captured(Fn fn, std::string* said) {
  std::fflush(nullptr);
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  check(out != nullptr && err != nullptr, "no temporary files");
  const int saved_out = dup(1);
  const int saved_err = dup(2);
  dup2(fileno(out), 1);
  dup2(fileno(err), 2);
  const int status = fn();
  std::fflush(nullptr);
  dup2(saved_out, 1);
  dup2(saved_err, 2);
  close(saved_out);
  close(saved_err);
  *said = contents(err);
  std::fclose(out);
  std::fclose(err);
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("command_args_fuzz", "lineacle-commands-fuzz",
                             true);
  const std::string source = read_bytes(LINEACLE_SAMPLE_SOURCE);
  lin::write_sample_database(
      lin::build_sample_database(source, "sample_family.txt"), ".");
  fs::create_directory("other");
  lin::write_sample_database(
      lin::build_sample_database(source, "sample_family.txt"), "other");
  write_bytes("family.ged", read_bytes(LINEACLE_GEDCOM_SAMPLE));
  write_bytes("LNACLE.UND", "lineacle undo 1\n");
  write_bytes("LNACLE.PRN", "\x1b\x40PEDIGREE\r\n\fsecond page\r\n");
  write_bytes("plain.txt", "x");
  mkfifo("pipe", 0600);
  for (const char* name : kFixed) kept.push_back({name, read_bytes(name)});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1 || size > 4096) return 0;
  const int program = data[0] % 3;
  std::vector<std::string> args(1);
  for (std::size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  // Paths stay in the work folder: one level down into "other" at most, no
  // way up.
  for (std::string& a : args) {
    const bool other =
        a.rfind("other/", 0) == 0 && a.find('/', 6) == std::string::npos;
    if ((a.find('/') != std::string::npos && !other) ||
        a.find("..") != std::string::npos) {
      a = "out.pdf";
    }
  }
  if (args.size() == 1 && args[0].empty()) args.clear();

  const int folder = open(".", O_RDONLY | O_DIRECTORY);
  std::string said;
  int status = 0;
  const char* name = "";
  if (program == 0) {
    name = "lineacle-import";
    std::vector<std::string> argv = {"lineacle-import"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    status = with_descriptors_captured(
        [&] {
          return lineacle_import_main(static_cast<int>(argv.size()),
                                      pointers.data());
        },
        &said);
  } else {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    check(out != nullptr && err != nullptr, "no temporary files");
    if (program == 1) {
      name = "lineacle-export";
      status = lin::run_export_command(args, out, err);
    } else {
      name = "lineacle-print";
      status = lin::run_print_command(args, out, err);
    }
    said = contents(err);
    std::fclose(out);
    std::fclose(err);
  }
  // lineacle-import --db goes into the folder it names.
  check(fchdir(folder) == 0, "the work folder is gone");
  close(folder);

  check(status >= 0 && status <= 2, "a status other than 0, 1 or 2");
  if (status != 0) {
    check(said.rfind(std::string(name) + ": ", 0) == 0,
          std::string("a message without the program's name: ") + said);
  }
  for (unsigned char c : said) {
    check(c >= 0x20 ? c != 0x7F : c == '\n', "a control byte in a message");
  }
  check(fs::is_fifo("pipe"), "the FIFO was replaced");

  for (const Kept& k : kept) {
    // Other files may be replaced as asked; an import that wrote a database
    // replaced the pair and its undo history.
    if (!lin::is_database_file(k.name) ||
        (program == 0 && status == 0 && k.name != "LNACLE.PRN")) {
      continue;
    }
    check(read_bytes(k.name) == k.bytes, k.name + " changed");
  }
  if (program == 0 && status == 0) {
    for (const char* where : {"", "other"}) {
      try {
        lin::read_family(where);
      } catch (const lin::FamilyFileError& e) {
        check(false,
              std::string("an import left an unsound database: ") + e.what());
      }
    }
  }

  // Whatever the command left goes (a temporary file is a finding); the
  // fixed files are put back.
  for (const char* where : {".", "other"}) {
    for (const auto& entry : fs::directory_iterator(where)) {
      const std::string file = entry.path().filename().string();
      check(!is_temporary(file), "a temporary file was left: " + file);
      const std::string shown =
          std::string(where) == "." ? file : std::string(where) + "/" + file;
      bool fixed = shown == "other" || shown == "pipe";
      for (const Kept& k : kept) fixed = fixed || shown == k.name;
      if (!fixed) {
        std::error_code ec;
        fs::remove_all(entry.path(), ec);
      }
    }
  }
  for (const Kept& k : kept) {
    if (read_bytes(k.name) != k.bytes) write_bytes(k.name, k.bytes);
  }
  return 0;
}
