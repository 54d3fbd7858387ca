#include "maintain/form_person.h"

#include <set>

#include "console/text.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/transaction.h"
#include "text/folded_name.h"

namespace lin {
namespace {

Name* first_name(StoreRecord& r) {
  for (Name& n : r.names) {
    if (n.parent == 0 && n.tag == "NAME") return &n;
  }
  return nullptr;
}

Event* first_event(StoreRecord& r, std::string_view tag) {
  for (Event& e : r.events) {
    if (e.parent == 0 && e.tag == tag) return &e;
  }
  return nullptr;
}

// Removes event SID with everything under it.
void remove_event(StoreRecord& r, int sid) {
  std::set<int> sids{sid};
  for (bool grew = true; grew;) {
    grew = false;
    auto take = [&](int s, int parent) {
      if (sids.count(parent) && sids.insert(s).second) grew = true;
    };
    for (const Event& e : r.events) take(e.sid, e.parent);
    for (const Citation& c : r.citations) take(c.sid, c.parent);
    for (const NoteLink& n : r.notes) take(n.sid, n.parent);
    for (const MediaLink& m : r.media) take(m.sid, m.parent);
    for (const Extra& x : r.extras) take(x.sid, x.parent);
  }
  auto under = [&](const auto& s) { return sids.count(s.sid) > 0; };
  std::erase_if(r.events, under);
  std::erase_if(r.citations, under);
  std::erase_if(r.notes, under);
  std::erase_if(r.media, under);
  std::erase_if(r.extras, under);
}

void set_event(StoreRecord& r, const char* tag, const EventDate& date,
               const std::string& place) {
  Event* e = first_event(r, tag);
  if (date.date.empty() && place.empty()) {
    if (e != nullptr) remove_event(r, e->sid);
    return;
  }
  if (e == nullptr) {
    Event added;
    added.sid = next_sid(r);
    added.position = next_position(r, 0);
    added.tag = tag;
    r.events.push_back(std::move(added));
    e = &r.events.back();
  }
  if (e->date != date.date) {
    e->date = date.date;
    e->date_key = date.date_key;
    e->year_from = date.year_from;
    e->year_to = date.year_to;
  }
  e->place = place;
}

std::string name_value(const FormPersonInput& in) {
  std::string value = in.prefix;
  auto add = [&](const std::string& part) {
    if (part.empty()) return;
    if (!value.empty()) value += ' ';
    value += part;
  };
  add(in.given);
  if (!in.surname.empty()) add("/" + in.surname + "/");
  add(in.suffix);
  return value;
}

}  // namespace

FormPerson read_form_person(Store& store, RecordId id) {
  // Names and events are all the form shows: the brief read spares the
  // other structures' reads.
  std::optional<StoreRecord> r = read_brief_record(store, id);
  if (!r || r->kind != RecordKind::kPerson) {
    throw StoreError(StoreFault::kInvalid, "No such individual in the store");
  }
  FormPerson p;
  p.id = id;
  p.revision = r->revision;
  p.xref = r->xref;
  if (const Name* n = first_name(*r)) {
    p.given = n->given;
    p.surname = n->surname;
    p.prefix = n->name_prefix;
    p.suffix = n->suffix;
    // A name read without its parts ("Anna /Kowalska/"): the slashes mark
    // the surname, the suffix follows it.
    if (p.given.empty() && p.surname.empty()) {
      const std::string& v = n->value;
      const std::size_t open = v.find('/');
      const std::size_t close =
          open == std::string::npos ? open : v.find('/', open + 1);
      p.given = trim_blanks(v.substr(0, open));
      if (close != std::string::npos) {
        p.surname = trim_blanks(v.substr(open + 1, close - open - 1));
        if (p.suffix.empty()) p.suffix = trim_blanks(v.substr(close + 1));
      } else if (open != std::string::npos) {
        p.surname = trim_blanks(v.substr(open + 1));
      }
    }
  }
  p.sex = r->sex == "M" || r->sex == "F" ? r->sex : "";
  if (const Event* e = first_event(*r, "BIRT")) {
    p.birth_date = e->date;
    p.birth_place = e->place;
  }
  if (const Event* e = first_event(*r, "DEAT")) {
    p.death_date = e->date;
    p.death_place = e->place;
  }
  return p;
}

RecordId write_form_person(Transaction& tx, const FormPerson& seen,
                           const FormPersonInput& input) {
  Store& store = tx.store();
  StoreRecord r;
  if (seen.id != 0) {
    std::optional<StoreRecord> now = read_record(store, seen.id);
    if (!now || now->kind != RecordKind::kPerson) {
      throw StoreError(StoreFault::kStale,
                       "The individual was deleted by another program");
    }
    // The record's own save may have written it already in TX.
    if (now->revision != seen.revision && now->revision != tx.revision()) {
      throw StoreError(StoreFault::kStale,
                       "The individual was changed by another program");
    }
    r = std::move(*now);
  }
  Name* n = first_name(r);
  if (n == nullptr) {
    Name added;
    added.sid = next_sid(r);
    added.position = next_position(r, 0);
    r.names.insert(r.names.begin(), std::move(added));
    n = &r.names.front();
  }
  n->given = input.given;
  n->surname = input.surname;
  n->name_prefix = input.prefix;
  n->suffix = input.suffix;
  n->value = name_value(input);
  n->folded = folded_name(input.surname + ", " + input.given);
  // An unknown sex read as "U" stays so while the form leaves it blank.
  if (!(input.sex.empty() && (r.sex == "U" || r.sex == "X"))) r.sex = input.sex;
  set_event(r, "BIRT", input.birth, input.birth_place);
  set_event(r, "DEAT", input.death, input.death_place);
  write_record(tx, r);
  return r.id;
}

}  // namespace lin
