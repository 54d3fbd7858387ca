#include "gedcom/export_command.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "console/command_line.h"
#include "console/message_text.h"
#include "gedcom/database_export.h"

namespace lin {

namespace {

constexpr char kProgram[] = "lineacle-export";

// LINE may quote a file name: its control bytes are shown escaped.
void say(std::FILE* err, const std::string& line) {
  std::fprintf(err, "%s: %s\n", kProgram, escaped_for_message(line).c_str());
}

bool write_stream(std::FILE* out, const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
    return false;
  }
  return std::fflush(out) == 0;
}

constexpr ExitStatus kExitStatuses[] = {
    {0, "written"},
    {1,
     "nothing written: no database, a damaged one, FILE.ged exists (see\n"
     "     --force), --living without a family store, or a write error"},
    {2, "a usage error"},
};

constexpr ProgramHelp kHelp = {
    kProgram,
    "usage: lineacle-export [FILE.ged] [--gedcom 5.5.1|7.0] "
    "[--living private|omit]\n"
    "                       [--db DIR] [--force]\n"
    "  Writes the family as a GEDCOM file in UTF-8: the family store,\n"
    "  LNACLE.TREE, whole, or the chart files LNACLE.DB1 and LNACLE.DB2\n"
    "  of a folder that has no store. To FILE.ged, or to standard output\n"
    "  when no file is named or the name is -. A one-line summary goes\n"
    "  to standard error.\n"
    "  --gedcom 5.5.1|7.0  the GEDCOM version to write (default 5.5.1)\n"
    "  --living private    write each living person as Living, with no\n"
    "                      dates, places, notes or sources\n"
    "  --living omit       leave living people out, and every link to "
    "them\n"
    "  --db DIR            the folder of the database (default: the\n"
    "                      current folder)\n"
    "  --force             replace FILE.ged when it exists\n"
    "  --help              show this text\n"
    "  --version           show the version\n",
    kExitStatuses,
};

int usage_error(std::FILE* err, const std::string& what) {
  return lin::usage_error(kHelp, what, err);
}

}  // namespace

int run_export_command(const std::vector<std::string>& args, std::FILE* out,
                       std::FILE* err) {
  if (auto status = answer_help_or_version(kHelp, args, out, err)) {
    return *status;
  }
  ExportRequest request;
  bool have_file = false;
  try {
    ArgumentReader r(args);
    while (r.next()) {
      const std::string& arg = r.arg();
      if (r.is("--force")) {
        request.replace = true;
      } else if (r.is("--gedcom")) {
        std::optional<std::string> version = r.next_value();
        if (!version)
          return usage_error(err, "--gedcom needs a version: 5.5.1 or 7.0");
        if (*version == "5.5.1") {
          request.version = GedcomVersion::k551;
        } else if (*version == "7.0" || *version == "7") {
          request.version = GedcomVersion::k70;
        } else {
          return usage_error(err, "unknown GEDCOM version '" + *version +
                                      "': choose 5.5.1 or 7.0");
        }
      } else if (r.is("--living")) {
        std::optional<std::string> how = r.next_value();
        if (!how)
          return usage_error(err, "--living needs a choice: private or omit");
        if (*how == "private") {
          request.living = LivingPeople::kPrivate;
        } else if (*how == "omit") {
          request.living = LivingPeople::kOmit;
        } else {
          return usage_error(err, "unknown --living choice '" + *how +
                                      "': choose private or omit");
        }
      } else if (r.is("--db")) {
        std::optional<std::string> folder = r.next_value();
        if (!folder || folder->empty())
          return usage_error(err, "--db needs a folder");
        request.database_folder = *folder;
      } else if (r.is_option()) {
        return usage_error(err, "unknown option " + arg);
      } else {
        if (have_file) return usage_error(err, "one GEDCOM file at a time");
        if (arg.empty()) return usage_error(err, "an empty file name");
        request.path = arg;
        have_file = true;
      }
    }
  } catch (const UsageError& e) {
    return usage_error(err, e.message);
  }

  if (!have_file || request.path == "-") {
    std::string text;
    ExportResult result = export_text(request, &text);
    if (!result.recovered.empty()) say(err, result.recovered);
    if (result.outcome != ExportOutcome::kExported) {
      say(err, result.message);
      return 1;
    }
    if (!write_stream(out, text)) {
      say(err, std::string("standard output: ") + std::strerror(errno));
      return 1;
    }
    say(err, result_summary(result, "standard output"));
    return 0;
  }
  ExportResult result = export_database(request);
  if (!result.recovered.empty()) say(err, result.recovered);
  say(err, result.message);
  if (result.outcome == ExportOutcome::kFileExists) {
    say(err, "use --force to replace it");
  }
  return result.outcome == ExportOutcome::kExported ? 0 : 1;
}

}  // namespace lin
