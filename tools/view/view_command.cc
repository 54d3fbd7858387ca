#include "view/view_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/command_line.h"
#include "console/fatal_error.h"
#include "console/message_text.h"
#include "db/database_files.h"
#include "family/family_database.h"
#include "view/view_take.h"
#include "view/chart_files_store.h"
#include "view/chart_view.h"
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
     "     family store, a view changed by another program (with --take:\n"
     "     changed in a way that cannot be taken), a damaged or busy store,\n"
     "     or the view could not be written"},
    {2, "a usage error"},
};

constexpr ProgramHelp kHelp = {
    kProgram,
    "usage: lineacle-view [--root PERSON | --take] [--db DIR]\n"
    "  The chart view, LNACLE.DB1 and LNACLE.DB2, holds at most 999 records\n"
    "  of the family store LNACLE.TREE: those around one individual, the\n"
    "  root. With --root it is rebuilt around PERSON, given by identifier\n"
    "  (I12 or @I12@), by the number of a record of the view, or by a text\n"
    "  that one of their names contains, case and accents ignored; a text\n"
    "  that several people's names contain is refused with the list of\n"
    "  them. Without it, says around whom the view stands and how many of\n"
    "  the store's people it holds. Chart files changed by another program\n"
    "  are never written over; --take puts their changes into the store.\n"
    "  --root PERSON  rebuild the view around PERSON\n"
    "  --take         take the changes another program made to the chart\n"
    "                 files into the store: names, sex, births and deaths\n"
    "                 with their places (records added, removed or\n"
    "                 renumbered, and changed parents or marriages, are\n"
    "                 refused with what differs)\n"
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

}  // namespace

std::string view_standing(Store& store, const std::string& verb) {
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

namespace {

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

// --take: the changes of a view changed by another program into the store.
int take_view(Store& store, std::FILE* out, std::FILE* err) {
  if (chart_view_state(store) != ViewState::kChangedElsewhere) {
    const SettledView settled = settle_chart_view(store);
    if (!settled.message.empty()) say(err, settled.message);
    std::fprintf(out,
                 "LNACLE.DB1 and LNACLE.DB2 are the view the store wrote: "
                 "there is nothing to take.\n");
    return 0;
  }
  const ViewTakePlan plan = plan_view_take(store);
  if (!plan.refusals.empty()) {
    say(err, "nothing was taken into the store, which takes only changes to "
             "the records' own fields:");
    for (const std::string& line : plan.refusals) {
      std::fprintf(err, "  %s\n", escaped_for_message(line).c_str());
    }
    return 1;
  }
  apply_view_take(store, plan);
  if (plan.changes.empty()) {
    std::fprintf(out, "No record's fields changed; the files are now the "
                      "store's view.\n");
  } else {
    std::fprintf(out, "Taken into the store (MAINTENANCE's UNDO takes it "
                      "back):\n");
    for (const std::string& line : plan.changes) {
      std::fprintf(out, "  %s\n", escaped_for_message(line).c_str());
    }
  }
  return 0;
}

int view_in_folder(const std::string& root, bool take, std::FILE* out,
                   std::FILE* err) {
  if (!store_there() && !root.empty() && chart_files_without_store()) {
    // A writer of a folder of chart files alone makes its store first.
    const ChartFilesTaken taken = take_chart_files_into_store();
    if (taken.made) say(err, taken.message);
  }
  if (!store_there() && chart_files_without_store()) {
    say(err, std::string(kStoreFileName) +
                 ": no family store in this folder yet, only the chart files; "
                 "lineacle-view --root PERSON makes it from them");
    return 1;
  }
  if (!store_there()) {
    say(err, std::string(kStoreFileName) +
                 ": no family store in this folder; lineacle-import FILE.ged "
                 "makes one");
    return 1;
  }
  Store store(kStoreFileName, {.create = false});
  if (take) return take_view(store, out, err);
  const SettledView settled = settle_chart_view(store);
  if (!settled.message.empty()) say(err, settled.message);
  if (settled.state == ViewState::kChangedElsewhere) return 1;
  if (root.empty()) {
    std::fprintf(out, "%s\n", escaped_for_message(view_standing(store, "stands"))
                                  .c_str());
    return 0;
  }
  const RecordId person = resolve_store_person(store, kProgram, root, err);
  if (person == 0) return 1;
  std::string warning;
  rebuild_chart_view(store, person, &warning);
  if (!warning.empty()) say(err, warning);
  std::fprintf(out, "%s\n",
               escaped_for_message(view_standing(store, "now stands")).c_str());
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
  bool take = false;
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
      } else if (r.is("--take")) {
        take = true;
      } else if (r.is_option()) {
        return usage_error(kHelp, "unknown option " + r.arg(), err);
      } else {
        return usage_error(kHelp, "unexpected argument " + r.arg(), err);
      }
    }
  } catch (const UsageError& e) {
    return usage_error(kHelp, e.message, err);
  }
  if (take && !root.empty()) {
    return usage_error(kHelp, "--take and --root go separately", err);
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
    status = view_in_folder(root, take, out, err);
  } catch (const StoreError& e) {
    say(err, e.what());
    return 1;
  } catch (const FatalError& e) {
    say(err, e.what());
    return 1;
  } catch (const FamilyFileError& e) {
    say(err, e.what());
    return 1;
  }
  return checked_output_status(kHelp, status, out, err);
}

}  // namespace lin
