#include "maintain/store_saves.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>
#include <vector>

#include "check/save_check.h"
#include "console/fatal_error.h"
#include "db/database_files.h"
#include "view/chart_view.h"
#include "maintain/family_lookup.h"
#include "maintain/store_edits.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/undo_history.h"
#include "store/view_map.h"
#include "store/view_stamp.h"

namespace lin {

namespace {

ChangeResult failed(std::string message) {
  ChangeResult r;
  r.outcome = EditOutcome::kFailed;
  r.message = std::move(message);
  return r;
}

StoreOptions edit_options(Durability durability) {
  StoreOptions o;
  o.create = false;
  o.durable = durability == Durability::kSynced;
  return o;
}

// Opens the store and settles the view (a stale one rebuilt). PROBLEM is
// set, and the view left alone, when another program changed it.
void settle(Store& store, std::string* problem) {
  const SettledView settled = settle_chart_view(store);
  if (settled.state == ViewState::kChangedElsewhere)
    *problem =
        settled.message.empty() ? changed_view_message() : settled.message;
}

// The record maps of the views read lately, by the views' fingerprints.
struct Remembered {
  std::string fingerprint;
  ViewMap map;
};
std::vector<Remembered>& remembered() {
  static std::vector<Remembered> views;
  return views;
}

void remember(std::string fingerprint, ViewMap map) {
  std::vector<Remembered>& views = remembered();
  std::erase_if(
      views, [&](const Remembered& r) { return r.fingerprint == fingerprint; });
  views.insert(views.begin(), {std::move(fingerprint), std::move(map)});
  // A form's view, the screen's, and the ones saves wrote after them.
  if (views.size() > 4) views.pop_back();
}

std::string fingerprint_of(const FamilyDatabase& db) {
  return view_fingerprint(db.individuals_bytes, db.places_bytes);
}

// The individual each record of VIEW stands for; empty, with PROBLEM set,
// when the map leaves a record out.
std::vector<RecordId> view_people(Store& store, const FamilyDatabase& view,
                                  std::string* problem) {
  ViewMap map = read_view_map(store, static_cast<int>(view.people.size()));
  for (std::size_t k = 0; k < map.people.size(); ++k) {
    if (map.people[k] == 0) {
      *problem = "record " + std::to_string(k + 1) +
                 " of the view stands for no one in the family store; "
                 "lineacle-view builds the view again";
      return {};
    }
  }
  std::vector<RecordId> people = map.people;
  remember(fingerprint_of(view), std::move(map));
  return people;
}

std::string joined(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

// The view around the root it stood around (another when that one went),
// written inside TX (as durably as the store's commits). Answers the
// commit's warning.
std::string write_view(Transaction& tx, ChartView* written) {
  Store& store = tx.store();
  const std::string xref = read_meta(store, kViewRootKey).value_or("");
  *written =
      chart_view_around(store, xref.empty() ? 0 : find_identifier(store, xref));
  return write_chart_view(tx, *written);
}

// The view as written, as a read of its files would give it.
std::optional<FamilyDatabase> view_read_back(const ChartView& view) {
  try {
    FamilyDatabase db = family_from_bytes(
        joined(view.built.person_records), joined(view.built.place_records),
        individuals_file_name(kDatabaseStem), place_file_name(kDatabaseStem));
    db.individuals_stamp = file_stamp(individuals_file_name(kDatabaseStem));
    db.places_stamp = file_stamp(place_file_name(kDatabaseStem));
    return db;
  } catch (const FamilyFileError&) {
    return std::nullopt;
  }
}

// The records of VIEW that stand for PERSON, in order.
std::vector<int> records_of(const ChartView& view, RecordId person) {
  std::vector<int> records;
  for (std::size_t k = 0; k < view.record_people.size(); ++k)
    if (view.record_people[k] == person) records.push_back(int(k) + 1);
  return records;
}

// The K-th (from 0) of PERSON's records in VIEW, the last when it has
// fewer; 0 when the view does not hold them.
int record_in(const ChartView& view, RecordId person, std::size_t k) {
  const std::vector<int> records = records_of(view, person);
  if (records.empty()) return 0;
  return records[std::min(k, records.size() - 1)];
}

// How many of PERSON's records in PEOPLE come before record N.
std::size_t rank_of(const std::vector<RecordId>& people, int n) {
  std::size_t k = 0;
  for (int i = 1; i < n; ++i)
    if (people[i - 1] == people[n - 1]) ++k;
  return k;
}

// The findings of the check that name any of PEOPLE, each once.
std::vector<Finding> findings_of(Store& store,
                                 const std::set<RecordId>& people) {
  std::vector<Finding> all;
  std::set<std::string> lines;
  for (RecordId id : people) {
    for (Finding& f : check_person(store, id)) {
      if (lines.insert(finding_line(f)).second) all.push_back(std::move(f));
    }
  }
  return all;
}

std::string xref_of(Store& store, RecordId person) {
  std::optional<StoreRecord> r = read_brief_record(store, person);
  return r ? r->xref : "";
}

// The map of VIEW, just written as WRITTEN: the form goes on over it.
void remember_written(const FamilyDatabase& written, const ChartView& view,
                      Store& store) {
  ViewMap map = read_view_map(store, static_cast<int>(written.people.size()));
  if (map.people == view.record_people)
    remember(fingerprint_of(written), std::move(map));
}

// "12 (I42) Ash, John", or "(I42) Ash, John, not in the view" for someone
// the view around its root leaves out (NAME from the edited view).
std::string who(Store& store, const FamilyDatabase& written, RecordId person,
                int record, const std::string& name) {
  const std::string id = "(" + xref_of(store, person) + ") ";
  if (record == 0) return id + name + ", not in the view";
  return std::to_string(record) + " " + id + individual_name(written, record);
}

// MESSAGE without the count of records the operation renumbered in the
// view it edited: the view written is numbered anew.
std::string without_renumbering(const std::string& message) {
  const std::size_t at = message.rfind("; ");
  if (at != std::string::npos &&
      message.find(" renumbered", at) != std::string::npos)
    return message.substr(0, at);
  return message;
}

}  // namespace

bool folder_has_store() {
  struct stat st;
  return ::lstat(kStoreFileName, &st) == 0 &&
         (!S_ISREG(st.st_mode) || st.st_size > 0);
}

ChangeResult save_to_store(EditKind kind, const ViewEdit& edit,
                           const ViewCheck& check, const EditOptions& options) {
  const Durability durability = options.durability;
  try {
    Store store(kStoreFileName, edit_options(durability));
    std::string problem;
    settle(store, &problem);
    if (!problem.empty()) return failed("not saved: " + problem);
    // The name is the message, known once the change is made.
    Transaction tx(store, "edit");
    const FamilyDatabase before = read_family("");
    const std::vector<RecordId> people = view_people(store, before, &problem);
    if (!problem.empty()) return failed("not saved: " + problem);
    if (check) {
      if (std::optional<ChangeResult> moved = check(before, people))
        return *moved;
    }
    FamilyDatabase edited = before;
    ChangeResult r = edit(edited);
    if (r.outcome != EditOutcome::kDone) return r;
    if (!options.in_store &&
        encode_person_records(before) == encode_person_records(edited) &&
        before.places == edited.places) {
      r.message = r.person == 0
                      ? "nothing changed"
                      : "nothing changed for " + std::to_string(r.person) +
                            " " + individual_name(edited, r.person);
      r.renumbered.clear();
      return r;
    }
    // Who goes, named before the store forgets them.
    std::set<RecordId> kept;
    for (int o = 1; o < static_cast<int>(r.renumbered.size()); ++o)
      if (r.renumbered[o] != 0) kept.insert(people[o - 1]);
    std::string gone;
    for (RecordId id : std::set<RecordId>(people.begin(), people.end())) {
      if (kept.count(id)) continue;
      if (!gone.empty()) gone += ", ";
      gone += xref_of(store, id);
    }

    // The people whose records changed, read by the check before and
    // after; places renamed change no dates.
    std::set<RecordId> changed;
    if (kind != EditKind::kPlace) {
      for (int o = 1; o < static_cast<int>(r.renumbered.size()); ++o) {
        const int a = r.renumbered[o];
        if (a > 0 && encode_person_record(before.people[o - 1]) !=
                         encode_person_record(edited.people[a - 1]))
          changed.insert(people[o - 1]);
      }
    }
    const std::vector<Finding> was = findings_of(store, changed);

    const std::vector<RecordId> now =
        carry_view_change(tx, before, people, edited, r.renumbered);
    if (options.in_store && r.person > 0 &&
        r.person <= static_cast<int>(now.size())) {
      options.in_store(tx, now[r.person - 1]);
    }
    if (kind != EditKind::kPlace) {
      for (RecordId id : now)
        if (!std::count(people.begin(), people.end(), id)) changed.insert(id);
    }
    const std::vector<Finding> broken =
        findings_added(was, findings_of(store, changed));
    if (!broken.empty() && !options.despite_check) {
      ChangeResult ask;
      ask.outcome = EditOutcome::kAsk;
      ask.asks_check = true;
      ask.message = "the check of the data finds " + finding_line(broken[0]);
      if (broken.size() > 1)
        ask.message +=
            " (" + std::to_string(broken.size()) + " findings in all)";
      ask.message += "; save all the same?";
      return ask;
    }
    for (const Finding& f : broken) r.broken_rules.push_back(finding_line(f));
    ChartView view;
    r.warning = write_view(tx, &view);
    const std::optional<FamilyDatabase> written = view_read_back(view);
    const FamilyDatabase& shown = written ? *written : edited;

    const RecordId subject = r.person > 0 ? now[r.person - 1] : 0;
    const int record =
        subject == 0 ? 0 : record_in(view, subject, rank_of(now, r.person));
    auto name_of = [&](RecordId p) {
      for (std::size_t k = 0; k < now.size(); ++k)
        if (now[k] == p) return individual_name(edited, int(k) + 1);
      return std::string();
    };
    std::vector<int> renumbered(r.renumbered.size(), 0);
    int moved = 0;
    for (int o = 1; o < static_cast<int>(renumbered.size()); ++o) {
      if (r.renumbered[o] == 0) continue;
      renumbered[o] = record_in(view, people[o - 1], rank_of(people, o));
      if (renumbered[o] != o && people[o - 1] != subject) ++moved;
    }
    const std::string subject_words =
        subject == 0 ? ""
                     : who(store, shown, subject, record, name_of(subject));
    switch (kind) {
      case EditKind::kAdd:
        r.message = "added " + subject_words;
        break;
      case EditKind::kChange:
        r.message = "changed " + subject_words;
        break;
      case EditKind::kMarry: {
        r.message = "added a marriage record for " + subject_words;
        const int spouse = edited.people[r.person - 1].spouse;
        if (spouse > 0) {
          const RecordId s = now[spouse - 1];
          r.message +=
              ", married to " + who(store, shown, s,
                                    record_in(view, s, rank_of(now, spouse)),
                                    name_of(s));
        }
        break;
      }
      case EditKind::kRemove:
      case EditKind::kPlace:
        r.message = without_renumbering(r.message);
        // "deleted 5 (I42) Ash, John"
        if (!gone.empty()) {
          const std::size_t at = r.message.find(' ', sizeof "deleted");
          r.message.insert(at == std::string::npos ? r.message.size() : at + 1,
                           "(" + gone + ") ");
        }
        break;
    }
    if (moved > 0)
      r.message += "; " + std::to_string(moved) + " other record" +
                   (moved == 1 ? "" : "s") + " renumbered";
    r.person = record;
    r.renumbered = std::move(renumbered);
    tx.name_undo(r.message);
    tx.commit();
    finish_view_write();
    if (written) remember_written(*written, view, store);
    r.saved = true;
    r.after = written;
    return r;
  } catch (const StoreError& e) {
    return failed(std::string("not saved: ") + e.what());
  } catch (const FamilyFileError& e) {
    return failed(std::string("not saved: ") + e.what());
  } catch (const FatalError& e) {
    return failed(std::string("not saved: ") + e.what());
  }
}

StoreUndo store_undo_info() {
  StoreUndo info;
  try {
    Store store(kStoreFileName, {.create = false});
    std::string problem;
    settle(store, &problem);
    if (!problem.empty()) {
      info.problem = problem;
      return info;
    }
    ReadTransaction read(store);
    const std::vector<UndoEntry> entries = undo_history(store);
    info.depth = static_cast<int>(entries.size());
    if (!entries.empty()) info.change = entries.front().name;
    info.seen = read_family("");
  } catch (const StoreError& e) {
    info.problem = e.what();
  } catch (const FamilyFileError& e) {
    info.problem = e.what();
  } catch (const FatalError& e) {
    info.problem = e.what();
  }
  return info;
}

int store_undo_depth() { return kUndoDepth; }

ChangeResult undo_in_store(const FamilyDatabase* seen, Durability durability) {
  try {
    Store store(kStoreFileName, edit_options(durability));
    std::string problem;
    settle(store, &problem);
    if (!problem.empty()) return failed("not undone: " + problem);
    Transaction tx(store);
    if (seen != nullptr) {
      const FamilyDatabase now = read_family("");
      if (!same_files(*seen, now) &&
          (seen->individuals_bytes != now.individuals_bytes ||
           seen->places_bytes != now.places_bytes)) {
        ChangeResult r;
        r.outcome = EditOutcome::kStale;
        r.message =
            "another program changed the Data Base since undo was "
            "chosen; nothing was taken back";
        return r;
      }
    }
    const std::string name = undo_last_change(tx);
    ChangeResult r;
    if (name.empty()) {
      r.message = "refused: there is no change to undo";
      return r;
    }
    ChartView view;
    r.warning = write_view(tx, &view);
    tx.commit();
    finish_view_write();
    r.outcome = EditOutcome::kDone;
    r.message = "took back: " + name;
    r.saved = true;
    r.after = view_read_back(view);
    if (r.after) remember_written(*r.after, view, store);
    return r;
  } catch (const StoreError& e) {
    return failed(std::string("not undone: ") + e.what());
  } catch (const FamilyFileError& e) {
    return failed(std::string("not undone: ") + e.what());
  } catch (const FatalError& e) {
    return failed(std::string("not undone: ") + e.what());
  }
}

void remember_view_map(const FamilyDatabase& db) {
  if (!folder_has_store()) return;
  try {
    Store store(kStoreFileName, {.create = false, .read_only = true});
    ReadTransaction read(store);
    std::string fingerprint = fingerprint_of(db);
    if (read_meta(store, kViewStampKey) != fingerprint) return;
    remember(std::move(fingerprint),
             read_view_map(store, static_cast<int>(db.people.size())));
  } catch (const StoreError&) {
    // Nothing kept: the save reads the store itself.
  }
}

const ViewMap* remembered_view_map(const FamilyDatabase& db) {
  if (remembered().empty()) return nullptr;
  const std::string fingerprint = fingerprint_of(db);
  for (const Remembered& r : remembered())
    if (r.fingerprint == fingerprint) return &r.map;
  return nullptr;
}

std::string identifier_in(const FamilyDatabase& db, int n) {
  const ViewMap* map = remembered_view_map(db);
  if (map == nullptr || n < 1 || n > static_cast<int>(map->xrefs.size()))
    return "";
  return map->xrefs[n - 1];
}

bool looks_like_identifier(std::string_view text) {
  if (text.size() >= 2 && text.front() == '@' && text.back() == '@')
    text = text.substr(1, text.size() - 2);
  if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) {
                       return std::isalnum(static_cast<unsigned char>(c)) ||
                              c == '_';
                     }) &&
         std::any_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c));
         });
}

std::string identifier_of_view_record(int n) {
  if (!folder_has_store()) return "";
  try {
    Store store(kStoreFileName, {.create = false, .read_only = true});
    const RecordId person = person_of_view_record(store, n);
    return person == 0 ? "" : xref_of(store, person);
  } catch (const StoreError&) {
    return "";
  }
}

int view_record_of_identifier(std::string_view text, std::string* problem) {
  std::string_view xref = text;
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@')
    xref = xref.substr(1, xref.size() - 2);
  if (!folder_has_store()) {
    *problem = std::string(text) +
               ": identifiers need the family store, and this folder has "
               "none";
    return 0;
  }
  try {
    Store store(kStoreFileName, {.create = false, .read_only = true});
    const RecordId person = find_identifier(store, xref);
    std::optional<StoreRecord> r =
        person == 0 ? std::nullopt : read_brief_record(store, person);
    if (!r || r->kind != RecordKind::kPerson) {
      *problem = "there is no individual " + std::string(xref);
      return 0;
    }
    const std::vector<int> records = view_records_of(store, person);
    if (records.empty()) {
      *problem = std::string(xref) +
                 " is not in the chart view; lineacle-view --root " +
                 std::string(xref) + " moves the view to them";
      return 0;
    }
    return records.front();
  } catch (const StoreError& e) {
    *problem = e.what();
    return 0;
  }
}

}  // namespace lin
