#include "maintain/edit_operations.h"

#include <optional>
#include <utility>
#include <vector>

#include "console/fatal_error.h"
#include "db/database_files.h"
#include "maintain/store_saves.h"

namespace lin {

namespace {

ChangeResult failed(std::string message) {
  ChangeResult r;
  r.outcome = EditOutcome::kFailed;
  r.message = std::move(message);
  return r;
}

ChangeResult stale(std::string message, int person = 0) {
  ChangeResult r;
  r.outcome = EditOutcome::kStale;
  r.message = "another program changed the Data Base: " + message +
              "; nothing was changed";
  r.person = person;
  return r;
}

// Whether the model AFTER would store other bytes than the files BEFORE
// hold. A record stored in another form (numbers padded with blanks, as
// older files have them) is the same record when it reads the same.
bool files_change(const FamilyDatabase& before, const DatabaseImage& after) {
  if (after.places != before.places_bytes) return true;
  const std::string& old = before.individuals_bytes;
  if (after.individuals.size() != old.size()) return true;
  for (std::size_t at = 0; at < old.size(); at += kPersonRecordLength) {
    if (old.compare(at, kPersonRecordLength, after.individuals, at,
                    kPersonRecordLength) == 0)
      continue;
    const std::string reread = encode_person_record(decode_person_fields(
        PersonRecord{old.substr(at, kPersonRecordLength)}));
    if (after.individuals.compare(at, kPersonRecordLength, reread) != 0)
      return true;
  }
  return false;
}

// Record N of DB as the writer would store it ("" for no such record): two
// reads of a record that read the same give the same.
std::string record_as_read(const FamilyDatabase& db, int n) {
  if (n < 1 || n > static_cast<int>(db.people.size())) return "";
  return encode_person_record(db.people[n - 1]);
}

// What a change from a screen relies on: the records of the individual it
// is about, as they read, and the people and the places its form names.
struct Relied {
  int n = 0;
  std::vector<std::pair<int, const char*>> people;  // with their role
  std::vector<int> places;
};

Relied relied_on(int n, const PersonEdit* e) {
  Relied r;
  r.n = n;
  if (e == nullptr) return r;
  for (auto [person, role] :
       {std::pair{e->father, "the father"}, std::pair{e->mother, "the mother"},
        std::pair{e->spouse, "the spouse"}}) {
    if (person && *person > 0) r.people.emplace_back(*person, role);
  }
  for (const std::optional<PlaceEntry>* p :
       {&e->birth_place, &e->death_place, &e->marriage_place}) {
    if (*p && (*p)->number > 0) r.places.push_back((*p)->number);
  }
  return r;
}

// Nothing when NOW still holds what R relies on as SEEN held it; else the
// kStale result that says what moved.
std::optional<ChangeResult> moved(const FamilyDatabase& seen,
                                  const FamilyDatabase& now, const Relied& r) {
  if (same_files(seen, now)) return std::nullopt;
  if (r.n != 0) {
    const std::string name = individual_name(seen, r.n);
    int again = find_again(seen, now, r.n);
    // A record whose dates or sex changed under the same name is the same
    // person, changed.
    if (again == 0 && individual_name(now, r.n) == name) again = r.n;
    const std::vector<int> records = individual_records(seen, r.n);
    bool same = again == r.n && individual_records(now, r.n) == records;
    for (int k : records)
      same = same && record_as_read(seen, k) == record_as_read(now, k);
    if (!same) {
      if (again == 0) return stale(name + " is no longer in it");
      if (again == r.n) return stale(name + "'s record was changed", again);
      return stale(name + " is now record " + std::to_string(again), again);
    }
  }
  for (auto [k, role] : r.people) {
    if (!same_individual(seen, k, now, k))
      return stale("record " + std::to_string(k) + ", " + role +
                       ", no longer holds " + individual_name(seen, k),
                   r.n);
  }
  for (int p : r.places) {
    if (p > static_cast<int>(now.places.size()) ||
        p > static_cast<int>(seen.places.size()) ||
        now.places[p - 1] != seen.places[p - 1])
      return stale(
          "place " + std::to_string(p) + " is no longer " + place_name(seen, p),
          r.n);
  }
  return std::nullopt;
}

// What an operation is given: the record it is about, the form's fields
// and the places it names, in the numbers of the view it is made on.
struct Followed {
  int n = 0;
  PersonEdit fields;
  std::vector<int> places;
};

// Record K of DB as people and texts, numbers put aside: what a form shows
// of it, with its relatives as the individuals PEOPLE says they are.
struct RecordShown {
  std::string name, dates, places;
  char sex = ' ';
  RecordId father = 0, mother = 0, spouse = 0;
  bool operator==(const RecordShown&) const = default;
};

RecordShown record_shown(const FamilyDatabase& db,
                         const std::vector<RecordId>& people, int k) {
  auto who = [&](int r) {
    return r >= 1 && r <= static_cast<int>(people.size()) ? people[r - 1] : 0;
  };
  const PersonFields& p = db.people[k - 1];
  RecordShown s;
  s.name = p.name;
  s.sex = p.sex;
  s.dates = p.birth_date + "|" + p.death_date + "|" + p.marriage_date;
  s.places = place_name(db, p.birth_place) + "|" +
             place_name(db, p.death_place) + "|" +
             place_name(db, p.marriage_place);
  s.father = who(p.father);
  s.mother = who(p.mother);
  s.spouse = who(p.spouse);
  return s;
}

// The record of NOW that stands where record K of SEEN stood: the same
// individual's record of the same rank among theirs; 0 when NOW's view
// does not hold them.
int followed_record(const std::vector<RecordId>& seen_people, int k,
                    const std::vector<RecordId>& now_people) {
  if (k < 1 || k > static_cast<int>(seen_people.size())) return 0;
  const RecordId who = seen_people[k - 1];
  std::size_t rank = 0;
  for (int i = 1; i < k; ++i) rank += seen_people[i - 1] == who;
  std::vector<int> records;
  for (std::size_t i = 0; i < now_people.size(); ++i)
    if (now_people[i] == who) records.push_back(static_cast<int>(i) + 1);
  if (records.empty()) return 0;
  return records[std::min(rank, records.size() - 1)];
}

// In a folder with a family store, a change a screen made on SEEN, whose
// records SEEN_PEOPLE says whom they stand for, followed to NOW by whom
// the records stand for: the individual the form was opened on is found
// under their number now, the people and places it names likewise. Their
// records renumbered by another program's change are no reason to refuse
// it; the individual changed (anything the form shows) or gone is: the
// kStale result, person their record now (0 when gone).
std::optional<ChangeResult> follow_seen(
    const FamilyDatabase& seen, const std::vector<RecordId>& seen_people,
    const FamilyDatabase& now, const std::vector<RecordId>& now_people,
    const Relied& r, Followed& f) {
  if (r.n != 0) {
    const std::string name = individual_name(seen, r.n);
    const int again = followed_record(seen_people, r.n, now_people);
    if (again == 0) return stale(name + " is no longer in it");
    for (int k : individual_records(seen, r.n)) {
      const int k_now = followed_record(seen_people, k, now_people);
      if (k_now == 0 || !(record_shown(seen, seen_people, k) ==
                          record_shown(now, now_people, k_now)))
        return stale(name + "'s record was changed", again);
    }
    f.n = again;
  }
  for (auto [person, role] : {std::pair{&f.fields.father, "the father"},
                              std::pair{&f.fields.mother, "the mother"},
                              std::pair{&f.fields.spouse, "the spouse"}}) {
    if (!*person || **person <= 0) continue;
    const int k = **person;
    const int k_now = followed_record(seen_people, k, now_people);
    if (k_now == 0)
      return stale(
          individual_name(seen, k) + ", " + role + ", is no longer in it", f.n);
    *person = k_now;
  }
  // A place chosen by number is the place of that text now, or a new one.
  for (std::optional<PlaceEntry>* p :
       {&f.fields.birth_place, &f.fields.death_place,
        &f.fields.marriage_place}) {
    if (!*p || (*p)->number <= 0) continue;
    const std::string text = place_name(seen, (*p)->number);
    const int there = place_with_text(now, text);
    **p = there > 0 ? PlaceEntry{there, ""} : PlaceEntry{0, text};
  }
  for (int& place : f.places) {
    const std::string text = place_name(seen, place);
    const int there = place_with_text(now, text);
    if (there == 0)
      return stale("place " + std::to_string(place) + " is no longer " + text);
    place = there;
  }
  return std::nullopt;
}

// The database of the current folder held for a change a screen made on
// SEEN: with the folder locked, SEEN itself while the files are the ones it
// was read from, else the files read again.
HeldFamily hold_seen_family(const FamilyDatabase& seen) {
  HeldFamily held;
  try {
    held.lock = std::make_unique<DatabaseLock>(kDatabaseStem);
  } catch (const FatalError& e) {
    held.read.message = e.what();
    return held;
  }
  try {
    // A save another program left unfinished is finished first: it may
    // have been made over SEEN's files.
    recover_interrupted_save(*held.lock);
    held.read.db =
        same_files(seen, kDatabaseStem) ? seen : read_family(*held.lock);
    held.read.ok = true;
  } catch (const FamilyFileError& e) {
    held.read.message = e.what();
  } catch (const FatalError& e) {
    held.read.message = e.what();
  }
  return held;
}

HeldFamily held_family(const FamilyDatabase* seen) {
  return seen != nullptr ? hold_seen_family(*seen) : hold_current_family();
}

// Locks the folder, takes SEEN or reads the database (hold_seen_family),
// checks what was read against SEEN for what R relies on, applies EDIT and
// saves the result.
// In a folder with a family store the change goes to the store
// (store_saves.h), checked in its transaction as below.
template <typename Edit>
ChangeResult saved(EditKind kind, Edit edit, const FamilyDatabase* seen,
                   const Relied& r, const EditOptions& options,
                   const PersonEdit* fields = nullptr) {
  const Durability durability = options.durability;
  // The places a form names are followed as fields; those of a place's
  // own change as its operands.
  Followed f{r.n, fields ? *fields : PersonEdit{},
             fields ? std::vector<int>{} : r.places};
  if (folder_has_store()) {
    ViewCheck check;
    if (seen != nullptr) {
      // A copy: the memory of views read may move on during the save.
      const ViewMap* map = remembered_view_map(*seen);
      std::optional<std::vector<RecordId>> seen_people;
      if (map != nullptr) seen_people = map->people;
      check = [seen, seen_people, &r, &f](const FamilyDatabase& now,
                                          const std::vector<RecordId>& people) {
        if (!seen_people) return moved(*seen, now, r);
        return follow_seen(*seen, *seen_people, now, people, r, f);
      };
    }
    return save_to_store(
        kind, [&](FamilyDatabase& db) { return edit(db, f); }, check, options);
  }
  auto edit_followed = [&](FamilyDatabase& db) { return edit(db, f); };
  HeldFamily held = held_family(seen);
  if (!held.read.ok) {
    return failed(held.lock ? held.read.message
                            : "not saved: " + held.read.message);
  }
  if (seen != nullptr) {
    if (std::optional<ChangeResult> m = moved(*seen, held.read.db, r))
      return *m;
  }
  ChangeResult result =
      save_held_change(held, edit_followed(held.read.db), durability);
  // The screen's next model: the saved bytes read as a read of the files
  // would read them (the fields an edit left may be in another form).
  if (seen != nullptr && result.saved) {
    const FamilyDatabase& db = held.read.db;
    try {
      result.after = family_from_bytes(db.individuals_bytes, db.places_bytes,
                                       individuals_file_name(kDatabaseStem),
                                       place_file_name(kDatabaseStem));
      result.after->individuals_stamp = db.individuals_stamp;
      result.after->places_stamp = db.places_stamp;
    } catch (const FamilyFileError&) {
      result.after.reset();
    }
  }
  return result;
}

}  // namespace

FamilyRead read_current_family() {
  FamilyRead r;
  try {
    r.db = read_family("");
    r.ok = true;
    remember_view_map(r.db);
  } catch (const FamilyFileError& e) {
    r.message = e.what();
  } catch (const FatalError& e) {
    r.message = e.what();
  }
  return r;
}

HeldFamily hold_current_family() {
  HeldFamily held;
  try {
    held.lock = std::make_unique<DatabaseLock>(kDatabaseStem);
  } catch (const FatalError& e) {
    held.read.message = e.what();
    return held;
  }
  try {
    held.read.db = read_family(*held.lock);
    held.read.ok = true;
  } catch (const FamilyFileError& e) {
    held.read.message = e.what();
  } catch (const FatalError& e) {
    held.read.message = e.what();
  }
  return held;
}

ChangeResult save_held_change(HeldFamily& held, ChangeResult r,
                              Durability durability) {
  if (r.outcome != EditOutcome::kDone) return r;
  FamilyDatabase& db = held.read.db;
  DatabaseImage after = database_image(db);
  if (!files_change(db, after)) {
    r.message = r.person == 0
                    ? "nothing changed"
                    : "nothing changed for " + std::to_string(r.person) + " " +
                          individual_name(db, r.person);
    return r;
  }
  try {
    journal_change(*held.lock, stored_image(db), after, r.message, durability);
  } catch (const FatalError& e) {
    return failed(std::string("not saved: ") + e.what());
  }
  try {
    r.warning = commit_database(*held.lock, after.individuals, after.places,
                                durability);
    r.saved = true;
  } catch (const FatalError& e) {
    forget_newest_change(*held.lock, durability);
    return failed(std::string("not saved: ") + e.what());
  }
  // The files as saved, without reading them back: the lock is still held,
  // so the files in place are the ones just written. A save not yet in
  // place leaves the stamps empty; every save finishes it (recovery)
  // before it compares them.
  db.individuals_bytes = std::move(after.individuals);
  db.places_bytes = std::move(after.places);
  db.individuals_stamp = db.places_stamp = FileStamp{};
  if (r.warning.empty()) {
    db.individuals_stamp = file_stamp(individuals_file_name(kDatabaseStem));
    db.places_stamp = file_stamp(place_file_name(kDatabaseStem));
  }
  db.recovered.clear();
  return r;
}

ChangeResult undo_held_change(HeldFamily& held, Durability durability) {
  if (!held.read.ok) return failed("not undone: " + held.read.message);
  try {
    TakenBack taken =
        take_back_change(*held.lock, stored_image(held.read.db), durability);
    if (taken.change.empty()) {
      ChangeResult r;
      r.message = "refused: there is no change to undo";
      return r;
    }
    ChangeResult r;
    r.outcome = EditOutcome::kDone;
    r.message = "took back: " + taken.change;
    r.warning = taken.warning;
    r.saved = true;
    return r;
  } catch (const FamilyFileError& e) {
    return failed(std::string("not undone: ") + e.what());
  } catch (const FatalError& e) {
    return failed(std::string("not undone: ") + e.what());
  }
}

ChangeResult add_person(const PersonEdit& fields, const EditOptions& options,
                        const FamilyDatabase* seen) {
  return saved(
      EditKind::kAdd,
      [&](FamilyDatabase& db, const Followed& f) {
        return add_person(db, f.fields, options);
      },
      seen, relied_on(0, &fields), options, &fields);
}

ChangeResult change_person(int n, const PersonEdit& fields,
                           const EditOptions& options,
                           const FamilyDatabase* seen) {
  return saved(
      EditKind::kChange,
      [&](FamilyDatabase& db, const Followed& f) {
        return change_person(db, f.n, f.fields, options);
      },
      seen, relied_on(n, &fields), options, &fields);
}

ChangeResult marry_person(int n, const PersonEdit& fields,
                          const EditOptions& options,
                          const FamilyDatabase* seen) {
  return saved(
      EditKind::kMarry,
      [&](FamilyDatabase& db, const Followed& f) {
        return marry_person(db, f.n, f.fields, options);
      },
      seen, relied_on(n, &fields), options, &fields);
}

ChangeResult delete_person(int n, DeleteScope scope, const FamilyDatabase* seen,
                           const EditOptions& options) {
  return saved(
      EditKind::kRemove,
      [&](FamilyDatabase& db, const Followed& f) {
        return delete_person(db, f.n, scope);
      },
      seen, relied_on(n, nullptr), options);
}

ChangeResult rename_place(int place, std::string_view text,
                          const FamilyDatabase* seen,
                          const EditOptions& options) {
  Relied r;
  r.places = {place};
  return saved(
      EditKind::kPlace,
      [&](FamilyDatabase& db, const Followed& f) {
        return rename_place(db, f.places[0], text);
      },
      seen, r, options);
}

ChangeResult merge_place(int place, int into, const FamilyDatabase* seen,
                         const EditOptions& options) {
  Relied r;
  r.places = {place, into};
  return saved(
      EditKind::kPlace,
      [&](FamilyDatabase& db, const Followed& f) {
        return merge_place(db, f.places[0], f.places[1]);
      },
      seen, r, options);
}

UndoInfo undo_info() {
  if (folder_has_store()) {
    StoreUndo u = store_undo_info();
    return UndoInfo{u.depth, std::move(u.change), std::move(u.problem),
                    std::move(u.seen)};
  }
  HeldFamily held = hold_current_family();
  UndoInfo info;
  if (!held.read.ok) {
    info.problem = held.read.message;
    return info;
  }
  try {
    JournalReach reach = journal_reach(*held.lock, stored_image(held.read.db));
    info.depth = reach.depth;
    info.change = reach.change;
  } catch (const FamilyFileError& e) {
    info.problem = e.what();
  } catch (const FatalError& e) {
    info.problem = e.what();
  }
  info.seen = std::move(held.read.db);
  return info;
}

ChangeResult undo_change(const FamilyDatabase* seen,
                         const EditOptions& options) {
  if (folder_has_store()) return undo_in_store(seen, options.durability);
  HeldFamily held = held_family(seen);
  if (seen != nullptr && held.read.ok && !same_files(*seen, held.read.db) &&
      (seen->individuals_bytes != held.read.db.individuals_bytes ||
       seen->places_bytes != held.read.db.places_bytes)) {
    ChangeResult r;
    r.outcome = EditOutcome::kStale;
    r.message =
        "another program changed the Data Base since undo was "
        "chosen; nothing was taken back";
    return r;
  }
  return undo_held_change(held, options.durability);
}

}  // namespace lin
