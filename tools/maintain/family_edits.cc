#include "maintain/family_edits.h"

#include "console/text.h"
#include "db/person_record.h"
#include "db/person_tables.h"
#include "family/ancestry.h"
#include "family/family_order.h"
#include "family/spouse_links.h"
#include "family/stored_name.h"
#include "maintain/family_lookup.h"
#include "maintain/typed_date.h"

namespace lin {

namespace {

// Shorter text is filled with blanks. Longer text would be cut silently by resize, so both callers
// run text_problem on it first.
std::string padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

int record_count(const FamilyDatabase& db) {
  return static_cast<int>(db.people.size());
}

// Records count from 1. The value 0 means no relative and fails this test, so callers that allow
// it test for it beforehand.
bool is_record(const FamilyDatabase& db, int n) {
  return n >= 1 && n <= record_count(db);
}

// The starting map of a change, before anything has moved. It has COUNT + 1 entries so that a
// record number is its own index; entry 0 stands for no record.
std::vector<int> identity(int count) {
  std::vector<int> map(count + 1);
  for (int k = 0; k <= count; ++k) map[k] = k;
  return map;
}

std::string who(const FamilyDatabase& db, int n) {
  return std::to_string(n) + " " + individual_name(db, n);
}

ChangeResult refusal(std::string why) {
  return {EditOutcome::kRefused,
          "refused: " + why,
          0,
          {},
          {},
          false,
          {},
          false,
          {}};
}

bool has_control_character(const std::string& text) {
  // The bytes must be read as unsigned: as a signed char, a byte of 0x80 or more would be
  // negative, fall below 0x20 and count as a control character.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// The reason a text field cannot be stored, or "".
std::string text_problem(const std::string& text, std::size_t width,
                         const char* what) {
  // The size is in bytes, so a letter encoded in several bytes uses up several of the WIDTH
  // characters.
  if (text.size() > width)
    return std::string(what) + " has more than " + std::to_string(width) +
           " characters";
  if (has_control_character(text))
    return std::string(what) + " holds a control character";
  return "";
}

// What a person field of a form becomes, read and checked before anything
// changes.
struct ReadForm {
  // The first problem found, in the order the fields are read. While it is set the other members
  // may be missing or unusable, so apply_form tests it before it reads them.
  std::string problem;
  std::optional<std::string> name;
  std::optional<char> sex;
  std::optional<std::string> birth_date, death_date, marriage_date;
};

// The stored date for TYPED in field CURRENT: kept as stored when typed as
// shown, else read.
std::optional<std::string> date_field(const std::optional<std::string>& typed,
                                      const std::string& current,
                                      const char* what, std::string* problem) {
  if (!typed) return std::nullopt;
  TypedDate d = read_typed_date(*typed, current);
  if (!d.ok) {
    // A problem from an earlier field is kept. The empty result returned here looks the same as an
    // untouched field; only the problem text tells them apart.
    if (problem->empty()) *problem = std::string(what) + ": " + d.reason;
    return std::nullopt;
  }
  return d.stored;
}

ReadForm read_form(const PersonEdit& e, const PersonFields& current) {
  ReadForm f;
  if (e.name) {
    // A name given back as shown is kept as stored; a typed one takes the
    // form the exporter and the importer read the same.
    std::string name = trim_trailing_blanks(*e.name);
    if (name != trim_trailing_blanks(current.name))
      name = tidy_stored_name(name);
    f.problem = text_problem(name, kNameFieldWidth, "the name");
    if (f.problem.empty() && name.empty() && !trim_blanks(*e.name).empty())
      f.problem = "the name holds no surname or given name";
    f.name = name;
  }
  if (e.sex) {
    char c = *e.sex;
    if (c == 'M' || c == 'm' || c == '1')
      f.sex = '1';
    else if (c == 'F' || c == 'f' || c == '2')
      f.sex = '2';
    else if (c == ' ')
      f.sex = ' ';
    else if (f.problem.empty())
      f.problem = "the sex is M, F or blank";
  }
  f.birth_date =
      date_field(e.birth_date, current.birth_date, "birth date", &f.problem);
  f.death_date =
      date_field(e.death_date, current.death_date, "death date", &f.problem);
  f.marriage_date = date_field(e.marriage_date, current.marriage_date,
                               "marriage date", &f.problem);
  return f;
}

// The place number for ENTRY, adding a place record for new text; "" or
// the reason it cannot be.
std::string resolve_place(FamilyDatabase& db,
                          const std::optional<PlaceEntry>& entry,
                          const char* what, int* place) {
  if (!entry) return "";
  if (entry->number != 0) {
    if (entry->number < 0 || entry->number > static_cast<int>(db.places.size()))
      return std::string(what) + ": there is no place " +
             std::to_string(entry->number);
    *place = entry->number;
    return "";
  }
  std::string text = trim_trailing_blanks(entry->text);
  if (text.empty()) {
    *place = 0;
    return "";
  }
  std::string problem = text_problem(text, kPlaceRecordLength, what);
  if (!problem.empty()) return problem;
  if (int known = place_with_text(db, text); known != 0) {
    *place = known;
    return "";
  }
  if (static_cast<int>(db.places.size()) >= kMaxPlaces)
    return "the place file holds " + std::to_string(kMaxPlaces) +
           " places, the most it can";
  db.places.push_back(padded(text, kPlaceRecordLength));
  *place = static_cast<int>(db.places.size());
  return "";
}

// The reason PARENT cannot be the father or mother (WHAT) of record N, or
// "".
std::string parent_problem(const FamilyDatabase& db, int n, int parent,
                           const char* what) {
  if (parent == 0) return "";
  if (!is_record(db, parent))
    return "there is no record " + std::to_string(parent) + " for the " + what;
  // If N is already above PARENT, the new link would close a loop. For example, when 3 is the
  // father of 7, 7 cannot become the father of 3.
  if (is_ancestor_or_self(db, n, parent)) {
    // The same test also catches N itself and N's other marriage records, which get their own
    // message because "descends from" would not fit them.
    if (individual_of(db)[n - 1] == individual_of(db)[parent - 1])
      return who(db, n) + " cannot be their own " + what;
    return who(db, parent) + " cannot be the " + what + " of " + who(db, n) +
           ": " + std::to_string(parent) + " descends from " +
           std::to_string(n);
  }
  return "";
}

bool full(const FamilyDatabase& db) {
  return record_count(db) >= kMaxIndividuals;
}

ChangeResult full_refusal() {
  return refusal("the database holds " + std::to_string(kMaxIndividuals) +
                 " records, the most it can");
}

// Adds a further-marriage record for the individual of record N, directly
// after their last record; returns its number, with *MAP chained.
int add_marriage_record(FamilyDatabase& db, int n, std::vector<int>* map) {
  // Callers check kMaxIndividuals and kMaxMarriageRecords first; nothing here does.
  std::vector<int> records = records_of_individual(db, n);
  PersonFields fields = db.people[records[0] - 1];
  // One existing record gives '2', and eight give '9'. The limit of nine records keeps this a
  // single digit.
  fields.marriage_sequence = static_cast<char>('1' + records.size());
  // The copy came from the individual's first record, so what belongs to that marriage is cleared
  // and only the person fields remain.
  fields.spouse = 0;
  fields.marriage_date.clear();
  fields.marriage_place = 0;
  // Records from this number on move up by one, so any record number the caller holds has to be
  // translated afterwards.
  const int at = records.back() + 1;
  *map = chain_renumbering(*map, insert_record(db, at, std::move(fields)));
  return at;
}

// The reason E's father, mother or spouse cannot be those of record N, or
// "".
std::string relatives_problem(const FamilyDatabase& db, int n,
                              const PersonEdit& e) {
  for (auto [parent, what] :
       {std::pair{e.father, "father"}, std::pair{e.mother, "mother"}}) {
    if (!parent) continue;
    std::string problem = parent_problem(db, n, *parent, what);
    if (!problem.empty()) return problem;
  }
  if (e.spouse && *e.spouse != 0) {
    if (!is_record(db, *e.spouse))
      return "there is no record " + std::to_string(*e.spouse) +
             " for the spouse";
    if (individual_of(db)[*e.spouse - 1] == individual_of(db)[n - 1])
      return who(db, n) + " cannot marry themself";
  }
  return "";
}

// The place numbers a form gives record N: its own where the form leaves
// a place as it is.
struct FormPlaces {
  int birth;
  int death;
  int marriage;
};

// E's places for record N, those typed anew added to DB; the reason one
// cannot be, or "".
std::string resolve_form_places(FamilyDatabase& db, int n, const PersonEdit& e,
                                FormPlaces& places) {
  places = {db.people[n - 1].birth_place, db.people[n - 1].death_place,
            db.people[n - 1].marriage_place};
  struct PlaceField {
    const std::optional<PlaceEntry>* entry;
    const char* what;
    int* place;
  };
  for (const PlaceField& p :
       {PlaceField{&e.birth_place, "birth place", &places.birth},
        PlaceField{&e.death_place, "death place", &places.death},
        PlaceField{&e.marriage_place, "marriage place", &places.marriage}}) {
    std::string problem = resolve_place(db, *p.entry, p.what, p.place);
    if (!problem.empty()) return problem;
  }
  return "";
}

// The form's fields into record N: the person fields into every record of
// its individual, the marriage's into N alone.
void write_form(FamilyDatabase& db, int n, const PersonEdit& e,
                const ReadForm& f, const FormPlaces& places) {
  for (int r : records_of_individual(db, n)) {
    PersonFields& p = db.people[r - 1];
    if (f.name) p.name = *f.name;
    if (f.sex) p.sex = *f.sex;
    if (e.father) p.father = *e.father;
    if (e.mother) p.mother = *e.mother;
    if (f.birth_date) p.birth_date = *f.birth_date;
    if (f.death_date) p.death_date = *f.death_date;
    if (e.birth_place) p.birth_place = places.birth;
    if (e.death_place) p.death_place = places.death;
  }
  if (f.marriage_date) db.people[n - 1].marriage_date = *f.marriage_date;
  if (e.marriage_place) db.people[n - 1].marriage_place = places.marriage;
}

// Record *N married to SPOUSE (0: to no one), on a record of SPOUSE's that
// is free, or on a further-marriage record added for them when OPTIONS say
// yes. *N and *MAP follow that record. Returns a refusal or question, or a
// kDone result with no message.
ChangeResult marry_form(FamilyDatabase& db, int* n, int spouse,
                        const EditOptions& options, std::vector<int>* map) {
  int target = spouse == 0 ? 0 : record_free_to_marry(db, spouse, *n);
  if (spouse != 0 && target == 0) {
    const int wife_or_husband = db.people[spouse - 1].spouse;
    if (!options.yes)
      return {EditOutcome::kAsk,
              who(db, spouse) + " is married to " + who(db, wife_or_husband) +
                  " on every record; add a further marriage record for " +
                  individual_name(db, spouse) + "?",
              0,
              {},
              {},
              false,
              {},
              false,
              {}};
    // The database may have been full only with the person being added.
    if (full(db))
      return refusal("a further marriage record for " + who(db, spouse) +
                     " would be record " + std::to_string(kMaxIndividuals + 1) +
                     ", past the most the database can hold");
    if (records_of_individual(db, spouse).size() >=
        static_cast<std::size_t>(kMaxMarriageRecords))
      return refusal(who(db, spouse) + " has " +
                     std::to_string(kMaxMarriageRecords) +
                     " records, the most one person can have");
    target = add_marriage_record(db, spouse, map);
    if (target <= *n) ++*n;
  }
  end_marriage(db, *n);
  if (target != 0) {
    end_marriage(db, target);
    link_spouses(db, *n, target);
  }
  return {EditOutcome::kDone, "", 0, {}, {}, false, {}, false, {}};
}

// Applies E to record *N of DB, whose individual's records all take the
// person fields. *N and *MAP follow any record inserted for a spouse.
// Returns a refusal or question, or a kDone result with no message.
ChangeResult apply_form(FamilyDatabase& db, int* n, const PersonEdit& e,
                        const EditOptions& options, std::vector<int>* map) {
  ReadForm f = read_form(e, db.people[*n - 1]);
  if (!f.problem.empty()) return refusal(f.problem);
  std::string problem = relatives_problem(db, *n, e);
  if (!problem.empty()) return refusal(problem);
  FormPlaces places;
  problem = resolve_form_places(db, *n, e, places);
  if (!problem.empty()) return refusal(problem);
  write_form(db, *n, e, f, places);
  if (e.spouse && *e.spouse != db.people[*n - 1].spouse) {
    return marry_form(db, n, *e.spouse, options, map);
  }
  share_marriage(db, *n);
  return {EditOutcome::kDone, "", 0, {}, {}, false, {}, false, {}};
}

// Finishes a change of WORK: restores the order and moves WORK into DB,
// with the message WHAT and the new number and name of record N of WORK
// (none for 0). MAP takes DB's numbers to WORK's.
ChangeResult finish(FamilyDatabase& db, FamilyDatabase& work, int n,
                    std::vector<int> map, const std::string& what,
                    bool name_spouse = false) {
  std::vector<int> order = restore_order(work);
  map = chain_renumbering(map, order);
  // N is already a number in WORK, so only the reordering applies to it, not the chained map.
  const int person = n == 0 ? 0 : order[n];
  int moved = 0;
  // Removed records (0) are not counted, nor is the person, whose new number the message already
  // gives.
  for (std::size_t k = 1; k < map.size(); ++k)
    if (map[k] != 0 && map[k] != static_cast<int>(k) && map[k] != person)
      ++moved;
  ChangeResult r;
  r.outcome = EditOutcome::kDone;
  r.message = what;
  if (person != 0) r.message += " " + who(work, person);
  if (name_spouse && work.people[person - 1].spouse != 0)
    r.message += ", married to " + who(work, work.people[person - 1].spouse);
  if (moved > 0)
    r.message += "; " + std::to_string(moved) + " other record" +
                 (moved == 1 ? "" : "s") + " renumbered";
  r.person = person;
  r.renumbered = std::move(map);
  // The move comes last because the message above is still read from WORK.
  db = std::move(work);
  return r;
}

}  // namespace

PersonEdit person_form(const FamilyDatabase& db, int n) {
  const PersonFields& p = db.people[n - 1];
  PersonEdit e;
  e.name = trim_trailing_blanks(p.name);
  e.sex = p.sex == '1' ? 'M' : p.sex == '2' ? 'F' : ' ';
  e.birth_date = trim_blanks(p.birth_date);
  e.death_date = trim_blanks(p.death_date);
  e.marriage_date = trim_blanks(p.marriage_date);
  e.birth_place = PlaceEntry{p.birth_place, place_name(db, p.birth_place)};
  e.death_place = PlaceEntry{p.death_place, place_name(db, p.death_place)};
  e.marriage_place =
      PlaceEntry{p.marriage_place, place_name(db, p.marriage_place)};
  // A stored link to a record that does not exist is shown as 0, since apply_form would refuse the
  // number if the form gave it back.
  e.father = is_record(db, p.father) ? p.father : 0;
  e.mother = is_record(db, p.mother) ? p.mother : 0;
  e.spouse = is_record(db, p.spouse) ? p.spouse : 0;
  return e;
}

ChangeResult add_person(FamilyDatabase& db, const PersonEdit& fields,
                        const EditOptions& options) {
  if (full(db)) return full_refusal();
  if (!fields.name || tidy_stored_name(*fields.name).empty())
    return refusal("a new individual needs a name");
  FamilyDatabase work = db;
  std::vector<int> map = identity(record_count(db));
  PersonFields blank;
  blank.number = record_count(work) + 1;
  work.people.push_back(blank);
  int n = record_count(work);
  ChangeResult r = apply_form(work, &n, fields, options, &map);
  if (r.outcome != EditOutcome::kDone) return r;
  // The new record is not in MAP, which speaks of the old ones: its place
  // after the reordering comes from a map that includes it.
  std::vector<int> with_new = map;
  with_new.push_back(n);
  ChangeResult done = finish(db, work, n, with_new, "added");
  done.renumbered.pop_back();
  return done;
}

ChangeResult change_person(FamilyDatabase& db, int n, const PersonEdit& fields,
                           const EditOptions& options) {
  if (!is_record(db, n))
    return refusal("there is no record " + std::to_string(n));
  FamilyDatabase work = db;
  std::vector<int> map = identity(record_count(db));
  int at = n;
  ChangeResult r = apply_form(work, &at, fields, options, &map);
  if (r.outcome != EditOutcome::kDone) return r;
  return finish(db, work, at, map, "changed");
}

ChangeResult marry_person(FamilyDatabase& db, int n, const PersonEdit& fields,
                          const EditOptions& options) {
  if (!is_record(db, n))
    return refusal("there is no record " + std::to_string(n));
  if (full(db)) return full_refusal();
  if (records_of_individual(db, n).size() >=
      static_cast<std::size_t>(kMaxMarriageRecords))
    return refusal(who(db, n) + " has " + std::to_string(kMaxMarriageRecords) +
                   " records, the most one person can have");
  // The spouse is checked here, before apply_form does so again, because the number is used below
  // as an index into the map.
  if (fields.spouse && *fields.spouse != 0 && !is_record(db, *fields.spouse))
    return refusal("there is no record " + std::to_string(*fields.spouse) +
                   " for the spouse");
  if (fields.spouse && *fields.spouse != 0 &&
      individual_of(db)[*fields.spouse - 1] == individual_of(db)[n - 1])
    return refusal(who(db, n) + " cannot marry themself");
  FamilyDatabase work = db;
  std::vector<int> map = identity(record_count(db));
  int record = add_marriage_record(work, n, &map);
  PersonEdit marriage;
  // The insertion may have moved the spouse. For a marriage of 3, with one record, to 5, the new
  // record is 4 and the spouse is now 6.
  if (fields.spouse) marriage.spouse = map[*fields.spouse];
  marriage.marriage_date = fields.marriage_date;
  marriage.marriage_place = fields.marriage_place;
  // The form carries only the marriage fields, so the person fields copied into the new record
  // stay as they are. RECORD may move up if the spouse gets a record too.
  ChangeResult r = apply_form(work, &record, marriage, options, &map);
  if (r.outcome != EditOutcome::kDone) return r;
  std::vector<int> with_new = map;
  with_new.push_back(record);
  ChangeResult done =
      finish(db, work, record, with_new, "added a marriage record for", true);
  done.renumbered.pop_back();
  return done;
}

ChangeResult delete_person(FamilyDatabase& db, int n, DeleteScope scope) {
  if (!is_record(db, n))
    return refusal("there is no record " + std::to_string(n));
  FamilyDatabase work = db;
  std::vector<int> records = records_of_individual(work, n);
  std::vector<int> removed =
      scope == DeleteScope::kIndividual ? records : std::vector<int>{n};
  // Taken now, because N means another record, or none, once the rest are renumbered.
  const std::string name = individual_name(work, n);
  // Marriages end while the old numbers still hold, so that each partner can be found and cleared.
  for (int r : removed) end_marriage(work, r);
  std::vector<bool> gone(record_count(work) + 1, false);
  for (int r : removed) gone[r] = true;
  std::vector<int> order;
  for (int k = 1; k <= record_count(work); ++k)
    if (!gone[k]) order.push_back(k);
  std::vector<int> map = renumber_records(work, order);
  // The records left are numbered afresh from '1' to close the gap. If 4, 5 and 6 are one person
  // and 5 goes, 4 keeps '1' and the old 6 becomes '2'.
  char sequence = '1';
  for (int r : records) {
    if (gone[r]) continue;
    work.people[map[r] - 1].marriage_sequence = sequence++;
  }
  std::string what;
  // Removing an individual's only record removes the individual, so the message says so even when
  // the scope was one record.
  if (removed.size() == records.size()) {
    what = "deleted " + std::to_string(n) + " " + name;
    if (records.size() > 1)
      what += " with " + std::to_string(records.size()) + " records";
  } else {
    what = "deleted marriage record " + std::to_string(n) + " of " + name;
  }
  ChangeResult done = finish(db, work, 0, map, what);
  return done;
}

ChangeResult rename_place(FamilyDatabase& db, int place,
                          std::string_view text) {
  if (place < 1 || place > static_cast<int>(db.places.size()))
    return refusal("there is no place " + std::to_string(place));
  std::string name = trim_trailing_blanks(text);
  if (name.empty()) return refusal("a place needs a name");
  std::string problem = text_problem(name, kPlaceRecordLength, "the place");
  if (!problem.empty()) return refusal(problem);
  const std::string old = place_name(db, place);
  db.places[place - 1] = padded(name, kPlaceRecordLength);
  ChangeResult r;
  r.outcome = EditOutcome::kDone;
  r.message =
      "renamed place " + std::to_string(place) + " " + old + " to " + name;
  r.renumbered = identity(record_count(db));
  return r;
}

ChangeResult merge_place(FamilyDatabase& db, int place, int into) {
  const int count = static_cast<int>(db.places.size());
  for (int p : {place, into})
    if (p < 1 || p > count)
      return refusal("there is no place " + std::to_string(p));
  if (place == into) return refusal("a place cannot be merged into itself");
  // Built before the removal, while both numbers still lead to their old texts.
  const std::string message = "merged place " + std::to_string(place) + " " +
                              place_name(db, place) + " into " +
                              std::to_string(into) + " " + place_name(db, into);
  // Redirects first, then closes the gap. Merging 2 into 5 turns 2 into 5 and then 4, while 6
  // becomes 5 and 1 stays. A field with no place stays 0, as PLACE is at least 1.
  auto moved = [&](int p) {
    if (p == place) p = into;
    return p > place ? p - 1 : p;
  };
  for (PersonFields& f : db.people) {
    f.birth_place = moved(f.birth_place);
    f.death_place = moved(f.death_place);
    f.marriage_place = moved(f.marriage_place);
  }
  db.places.erase(db.places.begin() + (place - 1));
  ChangeResult r;
  r.outcome = EditOutcome::kDone;
  r.message = message;
  r.renumbered = identity(record_count(db));
  return r;
}

}  // namespace lin
