// lineacle-import: writes LNACLE.DB1 and LNACLE.DB2 in the current folder
// from a GEDCOM file.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "console/fatal_error.h"
#include "console/message_text.h"
#include "console/standard_descriptors.h"
#include "db/database_commit.h"
#include "gedcom/import.h"

namespace {

constexpr char kUsage[] =
    "usage: lineacle-import FILE.ged [--root XREF|TEXT] [--force]\n"
    "  Writes the family database LNACLE.DB1 and LNACLE.DB2 in the current\n"
    "  folder from a GEDCOM file.\n"
    "  --root XREF|TEXT  when the file holds more than 999 records' worth,\n"
    "                    keep the nearest kin of this individual (an\n"
    "                    identifier such as @I12@, or a part of a name);\n"
    "                    default: the first individual of the file\n"
    "  --force           replace a database that is already there\n";

int usage_error(const std::string& what) {
  std::fprintf(stderr, "lineacle-import: %s\n%s",
               lin::escaped_for_message(what).c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  lin::ensure_standard_descriptors();
  lin::ImportOptions options;
  bool have_file = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--force") {
      options.replace = true;
    } else if (arg == "--root") {
      if (i + 1 >= argc) return usage_error("--root needs a value");
      options.root = argv[++i];
      if (options.root.empty()) return usage_error("--root needs a value");
    } else if (arg.rfind("--root=", 0) == 0) {
      options.root = arg.substr(7);
      if (options.root.empty()) return usage_error("--root needs a value");
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      return usage_error("unknown option " + arg);
    } else {
      if (arg == "--") {
        if (i + 1 >= argc) break;
        arg = argv[++i];
      }
      if (have_file) return usage_error("one GEDCOM file at a time");
      options.gedcom_path = arg;
      have_file = true;
    }
  }
  if (!have_file) return usage_error("no GEDCOM file given");

  try {
    lin::RecoveredSave recovered = lin::recover_interrupted_save();
    if (!recovered.message.empty()) {
      std::fprintf(stderr, "lineacle-import: %s\n", recovered.message.c_str());
    }
  } catch (const lin::FatalError& e) {
    std::fprintf(stderr, "lineacle-import: %s\n",
                 lin::escaped_for_message(e.what()).c_str());
    return 1;
  }

  lin::ImportJob job;
  job.options = options;
  if (lin::begin_import(job)) {
    // Progress only for a person watching, and only when there is time to
    // watch it.
    bool show = isatty(STDERR_FILENO) == 1 && job.bytes.size() >= (8u << 20);
    int shown = -1;
    while (lin::continue_import(job)) {
      int percent = lin::import_percent(job);
      if (show && percent != shown) {
        std::fprintf(
            stderr, "\rReading %s: %d%%",
            lin::escaped_for_message(job.result.summary.file_name).c_str(),
            percent);
        shown = percent;
      }
    }
    if (show && shown >= 0) {
      std::fprintf(stderr, "\r%*s\r",
                   static_cast<int>(job.result.summary.file_name.size()) + 14,
                   "");
    }
    lin::finish_import(job);
  }
  const lin::ImportResult& result = job.result;
  if (result.outcome != lin::ImportOutcome::kImported) {
    // The message may quote the file's own bytes: none of them may reach
    // the terminal as a control code.
    std::fprintf(stderr, "lineacle-import: %s\n",
                 lin::escaped_for_message(result.message).c_str());
    if (result.outcome == lin::ImportOutcome::kDatabaseExists) {
      std::fputs("lineacle-import: use --force to replace it\n", stderr);
    }
    return 1;
  }
  for (const std::string& line : lin::summary_lines(result.summary)) {
    std::printf("%s\n", lin::escaped_for_message(line).c_str());
  }
  return std::fflush(stdout) == 0 ? 0 : 1;
}
