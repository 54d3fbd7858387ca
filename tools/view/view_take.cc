#include "view/view_take.h"

#include <map>
#include <set>

#include "console/cp437.h"
#include "console/text.h"
#include "view/chart_view.h"
#include "family/stored_name.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/record_families.h"
#include "gedcom/stored_date.h"
#include "store/record_io.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "store/view_stamp.h"
#include "text/folded_name.h"

namespace lin {

namespace {

std::string place_text(const std::vector<std::string>& places, int n) {
  if (n <= 0 || n > static_cast<int>(places.size())) return "";
  return cp437_to_utf8(trim_blanks(places[static_cast<std::size_t>(n - 1)]));
}

std::vector<std::string> place_table(const BuiltDatabase& built) {
  return built.place_records;
}

std::string shown(const std::string& field) {
  const std::string text = cp437_to_utf8(trim_blanks(field));
  return text.empty() ? "(none)" : text;
}

std::string date_text(const std::string& field) {
  return gedcom_date(read_stored_date(field), GedcomVersion::k551).value;
}

// The persons each record of the pair stood for when the store wrote its
// view.
std::vector<RecordId> view_map_of(Store& store, std::size_t records) {
  std::vector<RecordId> map(records + 1, 0);
  Statement q(store, "SELECT record, person FROM view_record");
  while (q.step()) {
    const std::int64_t r = q.integer(0);
    if (r >= 1 && r <= static_cast<std::int64_t>(records)) {
      map[static_cast<std::size_t>(r)] = q.integer(1);
    }
  }
  return map;
}

long view_map_size(Store& store) {
  Statement q(store, "SELECT COUNT(*) FROM view_record");
  return q.step() ? static_cast<long>(q.integer(0)) : 0;
}

// The marriages of one individual as its records give them: the spouse's
// person, the date and place texts.
using Marriage = std::tuple<RecordId, std::string, std::string>;

}  // namespace

ViewTakePlan plan_view_take(Store& store) {
  ViewTakePlan plan;
  plan.files = read_family();
  const FamilyDatabase& db = plan.files;
  const std::size_t records = db.people.size();
  const long mapped = view_map_size(store);
  if (static_cast<long>(records) != mapped) {
    plan.refusals.push_back(
        "the files hold " + std::to_string(records) +
        " records where the view the store wrote held " +
        std::to_string(mapped) + ": records were added or removed");
    return plan;
  }
  const std::vector<RecordId> map = view_map_of(store, records);
  const RecordFamilies rf = record_families(db);

  // The view the store stands behind, person by person.
  const ChartView ours = chart_view_around(store, 0);
  std::map<RecordId, std::vector<PersonFields>> our_records;
  for (std::size_t r = 0; r < ours.built.person_records.size(); ++r) {
    our_records[ours.record_people[r]].push_back(decode_person_fields(
        PersonRecord{ours.built.person_records[r]}));
  }
  const std::vector<std::string> our_places = place_table(ours.built);
  auto our_person_of = [&](int number) -> RecordId {
    return number >= 1 &&
                   number <= static_cast<int>(ours.record_people.size())
               ? ours.record_people[static_cast<std::size_t>(number - 1)]
               : 0;
  };
  auto their_person_of = [&](int number) -> RecordId {
    return number >= 1 && number <= static_cast<int>(records)
               ? map[static_cast<std::size_t>(number)]
               : 0;
  };

  std::set<RecordId> seen;
  for (const RecordIndividual& individual : rf.individuals) {
    const PersonFields& first =
        db.people[static_cast<std::size_t>(individual.first_record - 1)];
    const std::string who = "record " + std::to_string(first.number) + " (" +
                            shown(first.name) + ")";
    const RecordId person = map[static_cast<std::size_t>(individual.first_record)];
    bool one_person = person != 0;
    for (int k = 1; k < individual.record_count; ++k) {
      one_person = one_person &&
                   map[static_cast<std::size_t>(individual.first_record + k)] ==
                       person;
    }
    auto found = our_records.find(person);
    if (!one_person || !seen.insert(person).second ||
        found == our_records.end()) {
      plan.refusals.push_back(who +
                              " no longer stands for the person it did: "
                              "records were renumbered");
      continue;
    }
    const std::vector<PersonFields>& mine = found->second;
    if (static_cast<int>(mine.size()) != individual.record_count) {
      plan.refusals.push_back(who + ": its marriage records changed");
      continue;
    }
    const PersonFields& old = mine.front();
    if (their_person_of(first.father) != our_person_of(old.father) ||
        their_person_of(first.mother) != our_person_of(old.mother)) {
      plan.refusals.push_back(who + ": its parents changed");
      continue;
    }
    std::set<Marriage> theirs, ours_married;
    for (int k = 0; k < individual.record_count; ++k) {
      const PersonFields& f =
          db.people[static_cast<std::size_t>(individual.first_record - 1 + k)];
      theirs.emplace(their_person_of(f.spouse), trim_blanks(f.marriage_date),
                     place_text(db.places, f.marriage_place));
      const PersonFields& o = mine[static_cast<std::size_t>(k)];
      ours_married.emplace(our_person_of(o.spouse),
                           trim_blanks(o.marriage_date),
                           place_text(our_places, o.marriage_place));
    }
    if (theirs != ours_married) {
      plan.refusals.push_back(who + ": its marriages changed");
      continue;
    }
    ViewTakePlan::Update u;
    u.person = person;
    u.fields = first;
    u.name = first.name != old.name;
    u.sex = first.sex != old.sex;
    u.birth_date = first.birth_date != old.birth_date;
    u.death_date = first.death_date != old.death_date;
    u.birth_place = place_text(db.places, first.birth_place) !=
                    place_text(our_places, old.birth_place);
    u.death_place = place_text(db.places, first.death_place) !=
                    place_text(our_places, old.death_place);
    if (!(u.name || u.sex || u.birth_date || u.death_date || u.birth_place ||
          u.death_place)) {
      continue;
    }
    const std::optional<StoreRecord> brief = read_brief_record(store, person);
    std::string line = (brief ? brief->xref : std::string("?")) + " " +
                       shown(old.name) + ":";
    auto change = [&](const char* what, const std::string& was,
                      const std::string& now) {
      line += std::string(" ") + what + " " + was + ", now " + now + ";";
    };
    if (u.name) change("name", shown(old.name), shown(first.name));
    if (u.sex) {
      change("sex", std::string(1, old.sex), std::string(1, first.sex));
    }
    if (u.birth_date) {
      change("born", shown(old.birth_date), shown(first.birth_date));
    }
    if (u.birth_place) {
      change("born in", shown(place_text(our_places, old.birth_place)),
             shown(place_text(db.places, first.birth_place)));
    }
    if (u.death_date) {
      change("died", shown(old.death_date), shown(first.death_date));
    }
    if (u.death_place) {
      change("died in", shown(place_text(our_places, old.death_place)),
             shown(place_text(db.places, first.death_place)));
    }
    line.pop_back();
    plan.changes.push_back(line);
    plan.updates.push_back(u);
  }
  return plan;
}

namespace {

// The first event of RECORD tagged TAG at its top, made when there is none.
Event& event_of(StoreRecord& record, const char* tag) {
  for (Event& e : record.events) {
    if (e.parent == 0 && e.tag == tag) return e;
  }
  const int sid = next_sid(record);
  const int position = next_position(record, 0);
  Event& e = record.events.emplace_back();
  e.sid = sid;
  e.position = position;
  e.tag = tag;
  return e;
}

void set_date(Event& e, const std::string& field) {
  e.date = trim_blanks(field).empty() ? "" : date_text(field);
  const DateFields d = date_fields(e.date);
  e.date_key = d.key;
  e.year_from = d.year_from;
  e.year_to = d.year_to;
}

void set_name(StoreRecord& record, const std::string& field) {
  const NameParts parts = split_stored_name(cp437_to_utf8(field));
  Name* name = nullptr;
  for (Name& n : record.names) {
    if (n.parent == 0 && n.tag == "NAME") {
      name = &n;
      break;
    }
  }
  if (name == nullptr) {
    name = &record.names.emplace_back();
    name->sid = next_sid(record);
    name->position = next_position(record, 0);
  }
  name->given = parts.given;
  name->surname = parts.surname;
  name->suffix = parts.suffix;
  name->value = parts.given;
  if (!parts.surname.empty()) {
    name->value += (name->value.empty() ? "/" : " /") + parts.surname + "/";
  }
  if (!parts.suffix.empty()) name->value += " " + parts.suffix;
  NamePieces pieces{name->given, name->surname, name->name_prefix,
                    name->surname_prefix, name->suffix};
  const GedcomName as_written{name->value, NameKind::kName, &pieces};
  name->folded = folded_name(surname_first(as_written));
}

}  // namespace

void apply_view_take(Store& store, const ViewTakePlan& plan) {
  Transaction tx(store, "Took the chart files' changes");
  for (const ViewTakePlan::Update& u : plan.updates) {
    std::optional<StoreRecord> found = read_record(store, u.person);
    if (!found) continue;
    StoreRecord& record = *found;
    const PersonFields& f = u.fields;
    if (u.name) set_name(record, f.name);
    if (u.sex) record.sex = f.sex == 'M' || f.sex == '1'   ? "M"
                            : f.sex == 'F' || f.sex == '2' ? "F"
                                                           : "";
    if (u.birth_date) set_date(event_of(record, "BIRT"), f.birth_date);
    if (u.birth_place) {
      event_of(record, "BIRT").place = place_text(plan.files.places, f.birth_place);
    }
    if (u.death_date) set_date(event_of(record, "DEAT"), f.death_date);
    if (u.death_place) {
      event_of(record, "DEAT").place = place_text(plan.files.places, f.death_place);
    }
    write_record(tx, record);
  }
  write_meta(tx, kViewStampKey,
             view_fingerprint(plan.files.individuals_bytes,
                              plan.files.places_bytes));
  tx.commit();
}

}  // namespace lin
