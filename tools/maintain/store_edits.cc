#include "maintain/store_edits.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "console/cp437.h"
#include "console/text.h"
#include "family/family_order.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/stored_date.h"
#include "maintain/family_lookup.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "text/folded_name.h"

namespace lin {

namespace {

// What the view shows of an individual, in the store's own text (UTF-8).
struct Shown {
  std::string name, sex;
  std::string birth_date, birth_place, death_date, death_place;
  RecordId father = 0, mother = 0;

  bool operator==(const Shown&) const = default;
};

// A marriage the view shows: the pair (lower id first), date and place.
using Pair = std::pair<RecordId, RecordId>;
struct Marriage {
  std::string date, place;
  bool operator==(const Marriage&) const = default;
};

std::string place_text(const FamilyDatabase& db, int place) {
  return cp437_to_utf8(place_name(db, place));
}

std::string sex_of(char field) {
  return field == '1' ? "M" : field == '2' ? "F" : "";
}

// PEOPLE[k - 1] for record K of DB, 0 for none.
RecordId of(const std::vector<RecordId>& people, int k) {
  return k >= 1 && k <= static_cast<int>(people.size()) ? people[k - 1] : 0;
}

// Every individual's fields as DB shows them (from their first record),
// and every marriage, with records standing for PEOPLE; people in GONE
// read as no one.
void shown_of(const FamilyDatabase& db, const std::vector<RecordId>& people,
              const std::set<RecordId>& gone, std::map<RecordId, Shown>& shown,
              std::map<Pair, Marriage>& marriages) {
  auto person = [&](int k) {
    const RecordId id = of(people, k);
    return gone.count(id) != 0 ? 0 : id;
  };
  for (int k = 1; k <= static_cast<int>(db.people.size()); ++k) {
    const PersonFields& p = db.people[k - 1];
    const RecordId id = person(k);
    if (id == 0) continue;
    if (!shown.count(id)) {
      Shown s;
      s.name = cp437_to_utf8(trim_trailing_blanks(p.name));
      s.sex = sex_of(p.sex);
      s.birth_date = trim_blanks(p.birth_date);
      s.birth_place = place_text(db, p.birth_place);
      s.death_date = trim_blanks(p.death_date);
      s.death_place = place_text(db, p.death_place);
      s.father = person(p.father);
      s.mother = person(p.mother);
      shown.emplace(id, std::move(s));
    }
    const RecordId spouse = person(p.spouse);
    if (spouse == 0 || spouse == id) continue;
    const Pair pair{std::min(id, spouse), std::max(id, spouse)};
    marriages.emplace(pair, Marriage{trim_blanks(p.marriage_date),
                                     place_text(db, p.marriage_place)});
  }
}

// A record's date field as the store keeps a date: its GEDCOM value.
std::string gedcom_value(const std::string& field) {
  if (field.empty()) return "";
  const StoredDate date = read_stored_date(field);
  if (date.kind == StoredDate::Kind::kNone) return "";
  return gedcom_date(date, GedcomVersion::k551).value;
}

void set_date(Event& e, const std::string& field) {
  e.date = gedcom_value(field);
  const DateFields f = date_fields(e.date);
  e.date_key = f.key;
  e.year_from = f.year_from;
  e.year_to = f.year_to;
}

// Whether anything hangs under the structure SID of RECORD.
bool has_substructures(const StoreRecord& r, int sid) {
  auto under = [sid](const auto& v) {
    return std::any_of(v.begin(), v.end(),
                       [sid](const auto& s) { return s.parent == sid; });
  };
  return under(r.names) || under(r.events) || under(r.citations) ||
         under(r.notes) || under(r.media) || under(r.extras);
}

// Removes the structures SIDS of RECORD with everything beneath them.
void erase_structures(StoreRecord& r, std::set<int> sids) {
  for (std::size_t before = 0; before != sids.size();) {
    before = sids.size();
    auto under = [&](const auto& v) {
      for (const auto& x : v)
        if (sids.count(x.parent)) sids.insert(x.sid);
    };
    under(r.names);
    under(r.events);
    under(r.citations);
    under(r.notes);
    under(r.media);
    under(r.repositories);
    under(r.extras);
  }
  auto erase = [&](auto& v) {
    std::erase_if(v, [&](const auto& x) { return sids.count(x.sid) != 0; });
  };
  erase(r.names);
  erase(r.events);
  erase(r.citations);
  erase(r.notes);
  erase(r.media);
  erase(r.repositories);
  erase(r.extras);
}

// The first event TAG of RECORD (one with a date before one without), or
// nullptr.
Event* first_event(StoreRecord& r, const char* tag) {
  Event* found = nullptr;
  for (Event& e : r.events) {
    if (e.parent != 0 || e.tag != tag) continue;
    if (!e.date.empty()) return &e;
    if (found == nullptr) found = &e;
  }
  return found;
}

Event& event_for(StoreRecord& r, const char* tag) {
  if (Event* e = first_event(r, tag)) return *e;
  Event e;
  e.sid = next_sid(r);
  e.position = next_position(r, 0);
  e.tag = tag;
  r.events.push_back(e);
  return r.events.back();
}

// Sets the date and place of RECORD's first TAG as the view's fields
// DATE and PLACE say, each only where it changed from OLD_DATE and
// OLD_PLACE; an event left with nothing in it goes.
void set_event(StoreRecord& r, const char* tag, const std::string& date,
               const std::string& place, const std::string& old_date,
               const std::string& old_place, bool is_new) {
  const bool date_changed = is_new || date != old_date;
  const bool place_changed = is_new || place != old_place;
  if (!date_changed && !place_changed) return;
  if (first_event(r, tag) == nullptr && date.empty() && place.empty()) return;
  Event& e = event_for(r, tag);
  if (date_changed) set_date(e, date);
  if (place_changed) e.place = place;
  if (e.date.empty() && e.place.empty() && e.value.empty() && e.age.empty() &&
      e.cause.empty() && e.address.empty() && !has_substructures(r, e.sid)) {
    const int sid = e.sid;
    r.events.erase(
        std::remove_if(r.events.begin(), r.events.end(),
                       [sid](const Event& x) { return x.sid == sid; }),
        r.events.end());
  }
}

// The view's "Surname, Given, Suffix" as a name of the store.
void set_name(StoreRecord& r, const std::string& text) {
  Name* name = nullptr;
  for (Name& n : r.names) {
    if (n.parent == 0 && n.tag == "NAME") {
      name = &n;
      break;
    }
  }
  if (name == nullptr) {
    Name n;
    n.sid = next_sid(r);
    n.position = next_position(r, 0);
    r.names.push_back(n);
    name = &r.names.back();
  }
  std::string surname = text, given, suffix;
  if (std::size_t comma = text.find(','); comma != std::string::npos) {
    surname = trim_blanks(text.substr(0, comma));
    std::string rest = text.substr(comma + 1);
    if (std::size_t second = rest.find(','); second != std::string::npos) {
      suffix = trim_blanks(rest.substr(second + 1));
      rest = rest.substr(0, second);
    }
    given = trim_blanks(rest);
  }
  name->given = given;
  name->surname = surname;
  name->suffix = suffix;
  name->surname_prefix.clear();
  name->name_prefix.clear();
  name->value = given;
  if (!surname.empty())
    name->value += (given.empty() ? "/" : " /") + surname + "/";
  if (!suffix.empty()) name->value += " " + suffix;
  name->folded = folded_name(text);
}

// The place BEFORE lost and the place of AFTER its users show now, when
// AFTER has one place less (a place merged into another).
std::optional<std::pair<int, int>> merged_place(
    const FamilyDatabase& before, const FamilyDatabase& after,
    const std::vector<int>& renumbered) {
  int gone = 1;
  while (gone <= static_cast<int>(after.places.size()) &&
         before.places[gone - 1] == after.places[gone - 1])
    ++gone;
  for (int k = 1; k <= static_cast<int>(before.people.size()); ++k) {
    const int a = k < static_cast<int>(renumbered.size()) ? renumbered[k] : 0;
    if (a < 1) continue;
    const PersonFields& p = before.people[k - 1];
    const PersonFields& q = after.people[a - 1];
    if (p.birth_place == gone) return std::pair{gone, q.birth_place};
    if (p.death_place == gone) return std::pair{gone, q.death_place};
    if (p.marriage_place == gone) return std::pair{gone, q.marriage_place};
  }
  return std::nullopt;
}

class Writer {
 public:
  explicit Writer(Transaction& tx) : tx_(tx), store_(tx.store()) {}

  RecordId new_person() {
    StoreRecord r;
    r.kind = RecordKind::kPerson;
    write_record(tx_, r);
    return r.id;
  }

  void set_person(RecordId id, const Shown& now, const Shown* was) {
    std::optional<StoreRecord> r = read_record(store_, id);
    if (!r) {
      throw StoreError(StoreFault::kStale,
                       store_.path() + ": an individual of the view is gone");
    }
    const Shown none;
    const Shown& old = was ? *was : none;
    const bool is_new = was == nullptr;
    if (is_new || now.name != old.name) set_name(*r, now.name);
    if (is_new || now.sex != old.sex) {
      // An unknown sex the store states ("U", "X") stays as it is.
      if (!(now.sex.empty() && old.sex.empty())) r->sex = now.sex;
    }
    set_event(*r, "BIRT", now.birth_date, now.birth_place, old.birth_date,
              old.birth_place, is_new);
    set_event(*r, "DEAT", now.death_date, now.death_place, old.death_date,
              old.death_place, is_new);
    write_record(tx_, *r);
  }

  // The family whose partners are exactly A and B (0 for none), or 0.
  RecordId family_of(RecordId a, RecordId b) {
    const RecordId first = a != 0 ? a : b;
    if (first == 0) return 0;
    std::set<RecordId> wanted;
    for (RecordId p : {a, b})
      if (p != 0) wanted.insert(p);
    for (const Link& l : links_of_person(store_, first)) {
      if (l.role == LinkRole::kChild) continue;
      if (partners(l.family) == wanted) return l.family;
    }
    return 0;
  }

  RecordId new_family(RecordId a, RecordId b) {
    StoreRecord f;
    f.kind = RecordKind::kFamily;
    write_record(tx_, f);
    touched_.insert(f.id);
    for (RecordId p : {a, b}) {
      if (p == 0) continue;
      Link l;
      l.family = f.id;
      l.person = p;
      l.role = role_of(p, p == a ? LinkRole::kHusband : LinkRole::kWife);
      add_link(tx_, l);
    }
    return f.id;
  }

  void set_parents(RecordId child, const Shown& now, const Shown* was) {
    if (was != nullptr && was->father == now.father &&
        was->mother == now.mother)
      return;
    if (was != nullptr && (was->father != 0 || was->mother != 0)) {
      // The family the view took the parents from: the first that has
      // both (a partner outside the view aside).
      for (const Link& l : links_of_person(store_, child)) {
        if (l.role != LinkRole::kChild) continue;
        const std::set<RecordId> p = partners(l.family);
        if ((was->father == 0 || p.count(was->father)) &&
            (was->mother == 0 || p.count(was->mother))) {
          remove_link(tx_, l.id);
          touched_.insert(l.family);
          break;
        }
      }
    }
    if (now.father == 0 && now.mother == 0) return;
    RecordId family = family_of(now.father, now.mother);
    if (family == 0) family = new_family(now.father, now.mother);
    Link l;
    l.family = family;
    l.person = child;
    l.role = LinkRole::kChild;
    add_link(tx_, l);
  }

  void marry(const Pair& pair, const Marriage& m, const Marriage* was) {
    RecordId family = family_of(pair.first, pair.second);
    if (family == 0) family = new_family(pair.first, pair.second);
    std::optional<StoreRecord> f = read_record(store_, family);
    if (!f) return;
    const Marriage none;
    set_event(*f, "MARR", m.date, m.place, was ? was->date : none.date,
              was ? was->place : none.place, was == nullptr);
    // A marriage without date or place is still one.
    if (first_event(*f, "MARR") == nullptr) event_for(*f, "MARR").value = "Y";
    write_record(tx_, *f);
  }

  void unmarry(const Pair& pair) {
    const RecordId family = family_of(pair.first, pair.second);
    if (family == 0) return;
    std::optional<StoreRecord> f = read_record(store_, family);
    if (!f) return;
    std::set<int> gone;
    for (const Event& e : f->events)
      if (e.parent == 0 && e.tag == "MARR") gone.insert(e.sid);
    erase_structures(*f, gone);
    write_record(tx_, *f);
    touched_.insert(family);
  }

  void rename_places(const std::string& from, const std::string& to) {
    std::vector<RecordId> records;
    Statement& q =
        store_.statement("SELECT DISTINCT record FROM event WHERE place = ?");
    q.bind(1, from);
    while (q.step()) records.push_back(q.integer(0));
    q.reset();
    for (RecordId id : records) {
      std::optional<StoreRecord> r = read_record(store_, id);
      if (!r) continue;
      for (Event& e : r->events)
        if (e.place == from) e.place = to;
      write_record(tx_, *r);
    }
  }

  void delete_person(RecordId id) {
    for (const Link& l : links_of_person(store_, id)) touched_.insert(l.family);
    delete_record(tx_, id);
  }

  // Families this edit left without children and with nothing of their
  // own (a marriage taken back, a partner deleted) go.
  void tidy_families() {
    for (RecordId family : touched_) {
      std::optional<StoreRecord> f = read_record(store_, family);
      if (!f) continue;
      const int children = static_cast<int>(std::count_if(
          f->links.begin(), f->links.end(),
          [](const Link& l) { return l.role == LinkRole::kChild; }));
      const bool empty = f->events.empty() && f->notes.empty() &&
                         f->citations.empty() && f->media.empty() &&
                         f->extras.empty();
      if (children == 0 && empty) delete_record(tx_, family);
    }
  }

 private:
  std::set<RecordId> partners(RecordId family) {
    std::set<RecordId> ids;
    for (const Link& l : links_of_family(store_, family))
      if (l.role != LinkRole::kChild) ids.insert(l.person);
    return ids;
  }

  LinkRole role_of(RecordId person, LinkRole otherwise) {
    std::optional<StoreRecord> r = read_brief_record(store_, person);
    if (r && r->sex == "M") return LinkRole::kHusband;
    if (r && r->sex == "F") return LinkRole::kWife;
    return otherwise;
  }

  Transaction& tx_;
  Store& store_;
  std::set<RecordId> touched_;
};

}  // namespace

std::vector<RecordId> carry_view_change(Transaction& tx,
                                        const FamilyDatabase& before,
                                        const std::vector<RecordId>& people,
                                        const FamilyDatabase& after,
                                        const std::vector<int>& renumbered) {
  Writer w(tx);
  const int count = static_cast<int>(after.people.size());
  std::vector<RecordId> now(count, 0);
  for (int o = 1; o < static_cast<int>(renumbered.size()); ++o) {
    const int a = renumbered[o];
    if (a >= 1 && a <= count) now[a - 1] = of(people, o);
  }
  std::set<RecordId> made;
  for (int a = 1; a <= count; ++a) {
    if (now[a - 1] != 0) continue;
    if (a > 1 && continues_previous_record(after, a) && now[a - 2] != 0) {
      now[a - 1] = now[a - 2];
    } else {
      now[a - 1] = w.new_person();
      made.insert(now[a - 1]);
    }
  }
  std::set<RecordId> gone(people.begin(), people.end());
  for (RecordId id : now) gone.erase(id);
  gone.erase(0);

  // Places first: a place renamed, or merged into another, is renamed
  // wherever the store has its text, beyond the view too.
  const std::size_t places = before.places.size();
  if (after.places.size() == places) {
    for (std::size_t k = 0; k < places; ++k) {
      if (before.places[k] != after.places[k])
        w.rename_places(place_text(before, static_cast<int>(k) + 1),
                        place_text(after, static_cast<int>(k) + 1));
    }
  } else if (after.places.size() + 1 == places) {
    if (std::optional<std::pair<int, int>> m =
            merged_place(before, after, renumbered))
      w.rename_places(place_text(before, m->first),
                      place_text(after, m->second));
  }

  std::map<RecordId, Shown> was_shown, now_shown;
  std::map<Pair, Marriage> was_married, now_married;
  shown_of(before, people, gone, was_shown, was_married);
  shown_of(after, now, {}, now_shown, now_married);

  for (RecordId id : gone) w.delete_person(id);
  for (const auto& [id, s] : now_shown) {
    const auto old = was_shown.find(id);
    const Shown* was =
        made.count(id) || old == was_shown.end() ? nullptr : &old->second;
    if (was == nullptr || !(*was == s)) w.set_person(id, s, was);
  }
  for (const auto& [id, s] : now_shown) {
    const auto old = was_shown.find(id);
    w.set_parents(
        id, s,
        made.count(id) || old == was_shown.end() ? nullptr : &old->second);
  }
  for (const auto& [pair, m] : was_married) {
    if (!now_married.count(pair)) w.unmarry(pair);
  }
  for (const auto& [pair, m] : now_married) {
    const auto old = was_married.find(pair);
    if (old == was_married.end()) {
      w.marry(pair, m, nullptr);
    } else if (!(old->second == m)) {
      w.marry(pair, m, &old->second);
    }
  }
  w.tidy_families();
  return now;
}

}  // namespace lin
