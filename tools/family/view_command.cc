#include "family/view_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "db/database_files.h"
#include "family/chart_view.h"
#include "report_cli/store_people.h"
#include "report_cli/store_person_lookup.h"
#include "store/record_io.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/store_meta.h"

namespace lin {

namespace {

constexpr char kProgram[] = "lineacle-view";

constexpr ExitStatus kExitStatuses[] = {
    {0, "the view was rebuilt, or where it stands was said"},
    {1,
     "nothing was changed: no such individual, several of that name, no\n"
     "     family store, a view changed by another program, a damaged or\n"
     "     busy store, or the view could not be written"},
    {2, "a usage error"},
};

constexpr ProgramHelp kHelp = {
    kProgram,
    "usage: lineacle-view [--root PERSON] [--db DIR]\n"
    "  The chart view, LNACLE.DB1 and LNACLE.DB2, holds at most 999 records\n"
    "  of the family store LNACLE.TREE: those around one individual, the\n"
    "  root. With --root it is rebuilt around PERSON, given by identifier\n"
    "  (I12 or @I12@), by the number of a record of the view, or by a text\n"
    "  that one of their names contains, case and accents ignored; a text\n"
    "  that several people's names contain is refused with the list of\n"
    "  them. Without it, says around whom the view stands and how many of\n"
    "  the store's people it holds.\n"
    "  --root PERSON  rebuild the view around PERSON\n"
    "  --db DIR       the folder of the family (default: the current folder)\n"
    "  --help         show this text\n"
    "  --version      show the version\n",
    kExitStatuses,
};

void say(std::FILE* err, const std::string& line) {
  std::fprintf(err, "%s: %s\n", kProgram, escaped_for_message(line).c_str());
}

std::string thousands(long n) {
  std::string digits = std::to_string(n);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

long count_of(Store& store, const char* sql) {
  Statement q(store, sql);
  return q.step() ? static_cast<long>(q.integer(0)) : 0;
}

// "I12, Ash, John (1860-1931)".
std::string person_text(Store& store, RecordId id, const std::string& xref) {
  const std::optional<StorePerson> p = read_store_person(store, id);
  if (!p) return xref;
  std::string text = p->xref + ", " + p->name;
  const std::string years = life_years(p->birth, p->death);
  if (!years.empty()) text += " (" + years + ")";
  return text;
}

// Where the view stands: around whom, how many records and people of how
// many in the store.
std::string standing(Store& store, const std::string& verb) {
  const std::string xref = read_meta(store, kViewRootKey).value_or("");
  const RecordId root = xref.empty() ? 0 : find_identifier(store, xref);
  const long records = count_of(store, "SELECT COUNT(*) FROM view_record");
  const long people =
      count_of(store, "SELECT COUNT(DISTINCT person) FROM view_record");
  const long all =
      count_of(store, "SELECT COUNT(*) FROM record WHERE kind = 1");
  std::string line = "The chart view " + verb + " around " +
                     (root == 0 ? (xref.empty() ? std::string("no one")
                                                : xref + " (no longer in the "
                                                         "store)")
                                : person_text(store, root, xref)) +
                     ": ";
  return line + thousands(records) + (records == 1 ? " record" : " records") +
         " of " + thousands(people) + " of the store's " + thousands(all) +
         (all == 1 ? " individual." : " individuals.");
}

std::string folder_problem(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) {
    return "--db " + folder + ": " + std::strerror(errno);
  }
  if (!S_ISDIR(st.st_mode)) return "--db " + folder + " is not a folder";
  return "";
}

bool store_there() {
  struct stat st;
  return ::lstat(kStoreFileName, &st) == 0 &&
         (!S_ISREG(st.st_mode) || st.st_size > 0);
}

int view_in_folder(const std::string& root, std::FILE* out, std::FILE* err) {
  if (!store_there()) {
    say(err, std::string(kStoreFileName) +
                 ": no family store in this folder; lineacle-import FILE.ged "
                 "makes one");
    return 1;
  }
  Store store(kStoreFileName, {.create = false});
  const SettledView settled = settle_chart_view(store);
  if (!settled.message.empty()) say(err, settled.message);
  if (settled.state == ViewState::kChangedElsewhere) return 1;
  if (root.empty()) {
    std::fprintf(out, "%s\n", escaped_for_message(standing(store, "stands"))
                                  .c_str());
    return 0;
  }
  const RecordId person = resolve_store_person(store, kProgram, root, err);
  if (person == 0) return 1;
  std::string warning;
  rebuild_chart_view(store, person, &warning);
  if (!warning.empty()) say(err, warning);
  std::fprintf(out, "%s\n",
               escaped_for_message(standing(store, "now stands")).c_str());
  return 0;
}

}  // namespace

int run_view_command(const std::vector<std::string>& args, std::FILE* out,
                     std::FILE* err) {
  if (auto status = answer_help_or_version(kHelp, args, out, err)) {
    return *status;
  }
  std::string folder = ".";
  std::string root;
  try {
    ArgumentReader r(args);
    while (r.next()) {
      if (r.is("--db")) {
        folder = r.value();
        if (folder.empty()) {
          return usage_error(kHelp, "--db needs a folder", err);
        }
      } else if (r.is("--root")) {
        root = r.value();
        if (root.empty()) {
          return usage_error(kHelp, "--root needs a person", err);
        }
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
      return 1;
    }
    if (::chdir(folder.c_str()) != 0) {
      say(err, "--db " + folder + ": " + std::strerror(errno));
      return 1;
    }
  }
  int status = 1;
  try {
    status = view_in_folder(root, out, err);
  } catch (const StoreError& e) {
    say(err, e.what());
    return 1;
  } catch (const FatalError& e) {
    say(err, e.what());
    return 1;
  }
  return checked_output_status(kHelp, status, out, err);
}

}  // namespace lin
