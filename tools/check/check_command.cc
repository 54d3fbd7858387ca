#include "check/check_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "check/chart_files_facts.h"
#include "check/check_rules.h"
#include "check/store_facts.h"
#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "db/database_files.h"
#include "family/family_database.h"
#include "store/store.h"

namespace lin {

namespace {

constexpr char kProgram[] = "lineacle-check";
constexpr int kUnreadable = 3;

constexpr ExitStatus kExitStatuses[] = {
    {0, "nothing was found"},
    {1, "something was found: one finding a line on standard output"},
    {2, "a usage error"},
    {3,
     "the family could not be read (no database, a damaged one), or the\n"
     "     list could not be written"},
};

constexpr ProgramHelp kHelp = {
    kProgram,
    "usage: lineacle-check [--db DIR]\n"
    "  Lists what cannot be right in the family: a parent born after the\n"
    "  child or less than 12 (father) or 10 (mother) years before it, a\n"
    "  mother over 60 at a birth, a birth after the death, a marriage after\n"
    "  a partner's death or before a partner is 12, a life over 120 years,\n"
    "  a person who is their own ancestor, children out of birth order,\n"
    "  and two people of the same name and birth year. One finding a line,\n"
    "  the rule and then the people, sorted by rule and by name; a summary\n"
    "  on standard error. A date that may be right is not counted against\n"
    "  it. Reads the family store LNACLE.TREE, or the chart files\n"
    "  LNACLE.DB1 and LNACLE.DB2 where there is no store.\n"
    "  --db DIR   the folder of the database (default: the current folder)\n"
    "  --help     show this text\n"
    "  --version  show the version\n",
    kExitStatuses,
};

void say(std::FILE* err, const std::string& line) {
  std::fprintf(err, "%s: %s\n", kProgram, escaped_for_message(line).c_str());
}

// "" when FOLDER can be searched for the database, else why not.
std::string folder_problem(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) {
    return "--db " + folder + ": " + std::strerror(errno);
  }
  if (!S_ISDIR(st.st_mode)) return "--db " + folder + " is not a folder";
  if (::access(folder.c_str(), X_OK) != 0) {
    return "the folder " + folder +
           " cannot be searched: " + std::strerror(errno);
  }
  return "";
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

struct ReadFamily {
  FamilyFacts facts;
  std::string source;  // the file read
};

// The family of FOLDER: its store, else its chart files. Throws what the
// readers throw; nullopt when there is neither.
std::optional<ReadFamily> read_family_facts(const std::string& folder,
                                            std::FILE* err) {
  const std::string tree = store_path(folder);
  if (exists(tree)) {
    try {
      Store store(tree, {.create = false, .read_only = true});
      return ReadFamily{read_store_facts(store), tree};
    } catch (const StoreError& e) {
      // An empty file is a store not yet made: the chart files still hold
      // the family.
      if (e.fault() != StoreFault::kMissing) throw;
    }
  }
  const std::string base = database_base(folder);
  const std::string individuals = individuals_file_name(base);
  if (!exists(individuals) && !exists(place_file_name(base))) {
    return std::nullopt;
  }
  FamilyDatabase db = read_family(folder);
  if (!db.recovered.empty()) say(err, db.recovered);
  return ReadFamily{chart_files_facts(db), individuals};
}

std::string counted(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

int run_check_command(const std::vector<std::string>& args, std::FILE* out,
                      std::FILE* err) {
  if (auto status = answer_help_or_version(kHelp, args, out, err)) {
    return *status;
  }
  std::string folder = ".";
  try {
    ArgumentReader r(args);
    while (r.next()) {
      if (r.is("--db")) {
        folder = r.value();
        if (folder.empty())
          return usage_error(kHelp, "--db needs a folder", err);
      } else if (r.is_option()) {
        return usage_error(kHelp, "unknown option " + r.arg(), err);
      } else {
        return usage_error(kHelp, "unexpected argument " + r.arg(), err);
      }
    }
  } catch (const UsageError& e) {
    return usage_error(kHelp, e.message, err);
  }
  if (folder != ".") {
    if (std::string problem = folder_problem(folder); !problem.empty()) {
      say(err, problem);
      return kUnreadable;
    }
  }

  std::optional<ReadFamily> family;
  try {
    family = read_family_facts(folder, err);
  } catch (const StoreError& e) {
    say(err, e.what());
    return kUnreadable;
  } catch (const FamilyFileError& e) {
    say(err, e.what());
    return kUnreadable;
  } catch (const FatalError& e) {
    say(err, e.what());
    return kUnreadable;
  }
  if (!family) {
    say(err, "no family database in " +
                 (folder == "." ? std::string("this folder") : folder) +
                 " (no " + kFamilyStoreFileName + ", " + kIndividualsFileName +
                 " or " + kPlaceFileName + ")");
    return kUnreadable;
  }

  const std::vector<Finding> findings = check_facts(family->facts);
  // A full disk or a closed descriptor shows at the latest at the flush; a
  // list that did not arrive must not end as if it had been read.
  errno = 0;
  bool written = true;
  for (const Finding& f : findings) {
    const std::string line = finding_line(f) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size()) {
      written = false;
      break;
    }
  }
  written = std::fflush(out) == 0 && written && std::ferror(out) == 0;
  if (!written) {
    say(err, std::string("cannot write to standard output: ") +
                 std::strerror(errno != 0 ? errno : EIO));
    return kUnreadable;
  }
  const std::string checked =
      counted(family->facts.people.size(), "person", "people") + " and " +
      counted(family->facts.families.size(), "family", "families") + " of " +
      family->source;
  say(err, (findings.empty()
                ? "nothing found among "
                : counted(findings.size(), "finding", "findings") + " among ") +
               checked);
  return findings.empty() ? 0 : 1;
}

}  // namespace lin
