// libFuzzer target for the export's file writing, the replacement file:
// the input is a list of steps (one byte each, with the bytes that follow
// as data) over a work folder where each name stands as something else:
// missing, a regular file, a link to a file, a dangling link, a FIFO, a
// folder, a database file's name. A step writes a whole file (replacing or
// not), streams one in parts and commits it, streams one and abandons it,
// or plants a stale temporary of a writer that has ended. Any crash,
// sanitizer report, file that is not exactly what was written or exactly
// what it was, replaced FIFO or folder, or temporary file left behind is a
// finding.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "fuzz_work_folder.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "file_replacement_fuzz: %s\n", what.c_str());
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

void write_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

const char* const kNames[] = {"new.ged",      "old.ged",  "link.ged",
                              "dangling.ged", "pipe.ged", "folder.ged"};

// What a name is now: its kind, and a regular file's bytes.
std::string state_of(const std::string& name) {
  struct stat st;
  if (lstat(name.c_str(), &st) != 0) return "missing";
  if (S_ISLNK(st.st_mode)) return "link " + fs::read_symlink(name).string();
  if (S_ISFIFO(st.st_mode)) return "fifo";
  if (S_ISDIR(st.st_mode)) return "folder";
  return "file " + read_bytes(name);
}

pid_t ended_process() {
  static pid_t ended = [] {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
  }();
  return ended;
}

void reset_folder() {
  for (const auto& entry : fs::directory_iterator(".")) {
    std::error_code ec;
    fs::remove_all(entry.path(), ec);
  }
  write_bytes("old.ged", "old");
  write_bytes("target", "kept");
  fs::create_symlink("target", "link.ged");
  fs::create_symlink("nowhere", "dangling.ged");
  mkfifo("pipe.ged", 0600);
  fs::create_directory("folder.ged");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("file_replacement_fuzz",
                             "lineacle-replacement-fuzz", true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size > 4096) return 0;
  reset_folder();
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t step = data[at++];
    const std::string name = kNames[step % 6];
    const int action = (step / 6) % 5;
    const std::size_t length = std::min<std::size_t>(size - at, step / 30);
    const std::string bytes(reinterpret_cast<const char*>(data + at), length);
    at += length;
    const std::string before = state_of(name);
    const bool replaceable = before == "missing" ||
                             before.rfind("file ", 0) == 0 ||
                             before.rfind("link ", 0) == 0;
    if (action <= 1) {
      const bool replace = action == 1;
      lin::FileWriteResult r = lin::write_file_atomically(name, bytes, replace);
      const bool written = r.outcome == lin::FileWriteOutcome::kWritten;
      check(written == (replaceable && (replace || before == "missing")),
            "written or not as it should not be: " + name + " " + r.message);
      check(state_of(name) == (written ? "file " + bytes : before),
            name + " is neither what it was nor what was written");
    } else if (action <= 3) {
      bool committed = false;
      try {
        lin::ReplacementFile file(name);
        file.write(bytes.substr(0, bytes.size() / 2));
        file.write(bytes.substr(bytes.size() / 2));
        if (action == 2) {
          committed = file.commit(lin::Durability::kUnsynced);
        }
      } catch (const lin::FatalError&) {
        check(!replaceable, "a replaceable file refused: " + name);
      }
      check(state_of(name) == (committed ? "file " + bytes : before),
            name + " is neither what it was nor what was written");
    } else {
      write_bytes(lin::temporary_name(name, ended_process(), step), "stale");
      lin::remove_stale_temporaries(name);
    }
    for (const auto& entry : fs::directory_iterator(".")) {
      const std::string file = entry.path().filename().string();
      check(!is_temporary(file), "a temporary file was left: " + file);
    }
    check(fs::is_fifo("pipe.ged") && fs::is_directory("folder.ged"),
          "a FIFO or a folder was replaced");
    check(read_bytes("target") == "kept", "a link was followed");
  }
  return 0;
}
