// lineacle-import: writes LNACLE.DB1 and LNACLE.DB2 in the current folder
// (or that of --db DIR) from a GEDCOM file.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "console/standard_descriptors.h"
#include "db/database_commit.h"
#include "gedcom/import.h"

namespace {

constexpr lin::ExitStatus kExitStatuses[] = {
    {0, "the database was written"},
    {1,
     "nothing was written: the file could not be read or imported, the\n"
     "     root is not one individual, a database is already there (see\n"
     "     --force), or a write failed"},
    {2, "a usage error"},
};

constexpr lin::ProgramHelp kHelp = {
    "lineacle-import",
    "usage: lineacle-import FILE.ged [--db DIR] [--root XREF|TEXT] [--force]\n"
    "                       [--strict]\n"
    "  Writes the family database LNACLE.DB1 and LNACLE.DB2 in the current\n"
    "  folder (or DIR) from a GEDCOM file.\n"
    "  --db DIR          write the database in the folder DIR, which must\n"
    "                    exist (FILE.ged is still named from here)\n"
    "  --root XREF|TEXT  when the file holds more than 999 records' worth,\n"
    "                    keep first the direct line of this individual (an\n"
    "                    identifier such as @I12@, or a part of a name that\n"
    "                    picks one individual), then their partners, then\n"
    "                    the nearest kin; default: the individual whose\n"
    "                    direct line (ancestors and descendants) is largest\n"
    "  --force           replace a database that is already there\n"
    "  --strict          refuse a file with a line that cannot be read;\n"
    "                    by default such lines, and the lines under them,\n"
    "                    are left out and counted in the summary\n"
    "  --help            show this text\n"
    "  --version         show the version\n",
    kExitStatuses,
};

int usage_error(const std::string& what) {
  return lin::usage_error(kHelp, what);
}

// The options of ARGS into OPTIONS and FOLDER (--db); the exit status when
// they are wrong.
std::optional<int> read_arguments(const std::vector<std::string>& args,
                                  lin::ImportOptions& options,
                                  std::string& folder) {
  bool have_file = false;
  try {
    lin::ArgumentReader r(args);
    while (r.next()) {
      const std::string& arg = r.arg();
      if (r.is("--force")) {
        options.replace = true;
      } else if (r.is("--strict")) {
        options.strict = true;
      } else if (r.is("--root")) {
        options.root = r.value();
        if (options.root.empty()) return usage_error("--root needs a value");
      } else if (r.is("--db")) {
        folder = r.value();
        if (folder.empty()) return usage_error("--db needs a folder");
      } else if (r.is_option()) {
        return usage_error("unknown option " + arg);
      } else {
        if (have_file) return usage_error("one GEDCOM file at a time");
        options.gedcom_path = arg;
        have_file = true;
      }
    }
  } catch (const lin::UsageError& e) {
    return usage_error(e.message);
  }
  if (!have_file) return usage_error("no GEDCOM file given");
  return std::nullopt;
}

// Into FOLDER, where the database goes; the file is named from where the
// command was given. False, with the message, when there is no going in.
bool enter_folder(const std::string& folder, lin::ImportOptions& options) {
  std::error_code ec;
  std::filesystem::path file =
      std::filesystem::absolute(options.gedcom_path, ec);
  if (!ec) options.gedcom_path = file.string();
  if (chdir(folder.c_str()) != 0) {
    std::fprintf(stderr, "lineacle-import: --db %s: %s\n",
                 lin::escaped_for_message(folder).c_str(),
                 std::strerror(errno));
    return false;
  }
  return true;
}

// A save that was interrupted finished or undone, and said so; false, with
// the message, when that fails.
bool recover_database() {
  try {
    lin::RecoveredSave recovered = lin::recover_interrupted_save();
    if (!recovered.message.empty()) {
      std::fprintf(stderr, "lineacle-import: %s\n", recovered.message.c_str());
    }
  } catch (const lin::FatalError& e) {
    std::fprintf(stderr, "lineacle-import: %s\n",
                 lin::escaped_for_message(e.what()).c_str());
    return false;
  }
  return true;
}

// The import, its progress shown only for a person watching, and only when
// there is time to watch it.
void import_showing_progress(lin::ImportJob& job) {
  if (!lin::begin_import(job)) return;
  bool show = isatty(STDERR_FILENO) == 1 && job.file_size >= (8u << 20);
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

// Why nothing was imported, on standard error; the exit status.
int report_failure(const lin::ImportResult& result, const std::string& folder) {
  // The message may quote the file's own bytes: none of them may reach
  // the terminal as a control code.
  // The refusal names the file as the folder holds it: say which folder.
  const std::string where =
      result.outcome == lin::ImportOutcome::kDatabaseExists && !folder.empty()
          ? (std::filesystem::path(folder) / "").string()
          : "";
  std::fprintf(stderr, "lineacle-import: %s%s\n",
               lin::escaped_for_message(where).c_str(),
               lin::escaped_for_message(result.message).c_str());
  if (result.outcome == lin::ImportOutcome::kDatabaseExists) {
    std::fputs("lineacle-import: use --force to replace it\n", stderr);
  }
  for (const std::string& line : result.candidates) {
    std::fprintf(stderr, "%s\n", lin::escaped_for_message(line).c_str());
  }
  return 1;
}

}  // namespace

int main(int argc, char** argv) try {
  lin::ensure_standard_descriptors();
  if (auto status = lin::answer_help_or_version(kHelp, argc, argv)) {
    return *status;
  }
  lin::ImportOptions options;
  std::string folder;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (auto status = read_arguments(args, options, folder)) return *status;
  if (!folder.empty() && !enter_folder(folder, options)) return 1;
  if (!recover_database()) return 1;

  lin::ImportJob job;
  job.options = options;
  import_showing_progress(job);
  const lin::ImportResult& result = job.result;
  if (result.outcome != lin::ImportOutcome::kImported) {
    return report_failure(result, folder);
  }
  for (const std::string& line : lin::summary_lines(result.summary)) {
    std::printf("%s\n", lin::escaped_for_message(line).c_str());
  }
  return lin::checked_output_status(kHelp, 0);
} catch (...) {
  return lin::failed_at_main("lineacle-import");
}
