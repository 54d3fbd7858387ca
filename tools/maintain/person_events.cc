#include "maintain/person_events.h"

#include <algorithm>
#include <array>
#include <set>

#include "console/text.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"

namespace lin {
namespace {

struct EventWord {
  std::string_view tag, label;
};

// The kinds a person's list names in words; a tag not here shows as itself.
constexpr std::array<EventWord, 24> kEventWords = {{
    {"BAPM", "Baptism"},         {"CHR", "Christening"},
    {"BURI", "Burial"},          {"CREM", "Cremation"},
    {"RESI", "Residence"},       {"OCCU", "Occupation"},
    {"EDUC", "Education"},       {"GRAD", "Graduation"},
    {"EMIG", "Emigration"},      {"IMMI", "Immigration"},
    {"NATU", "Naturalisation"},  {"CENS", "Census"},
    {"PROB", "Probate"},         {"WILL", "Will"},
    {"RETI", "Retirement"},      {"CONF", "Confirmation"},
    {"FCOM", "First communion"}, {"ORDN", "Ordination"},
    {"ADOP", "Adoption"},        {"RELI", "Religion"},
    {"TITL", "Title"},           {"NATI", "Nationality"},
    {"DSCR", "Description"},     {"EVEN", "Event"},
}};

bool is_form_event(std::string_view tag) {
  return tag == "BIRT" || tag == "DEAT";
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

StoreRecord current_record(Store& store, const PersonEvents& events) {
  std::optional<StoreRecord> r = read_record(store, events.person);
  if (!r || r->kind != RecordKind::kPerson) {
    throw StoreError(StoreFault::kStale,
                     "The individual was deleted by another program");
  }
  if (r->revision != events.revision) {
    throw StoreError(StoreFault::kStale,
                     "The individual was changed by another program");
  }
  return std::move(*r);
}

Event* event_of(StoreRecord& r, int sid) {
  for (Event& e : r.events) {
    if (e.sid == sid && e.parent == 0) return &e;
  }
  throw StoreError(StoreFault::kInvalid, "No such event");
}

// The first inline note under PARENT, or nullptr.
NoteLink* note_of(StoreRecord& r, int parent) {
  for (NoteLink& n : r.notes) {
    if (n.parent == parent && n.note == 0) return &n;
  }
  return nullptr;
}

void set_fields(StoreRecord& r, Event& e, const EventInput& input) {
  e.tag = input.tag;
  e.type = input.type;
  e.value = input.value;
  // A date given back as stored keeps its keys (and a form the typed-date
  // reader would not write).
  if (e.date != input.date.date) {
    e.date = input.date.date;
    e.date_key = input.date.date_key;
    e.year_from = input.date.year_from;
    e.year_to = input.date.year_to;
  }
  e.place = input.place;
  const int sid = e.sid;
  NoteLink* note = note_of(r, sid);
  if (input.note.empty()) {
    if (note != nullptr) {
      const int gone = note->sid;
      std::erase_if(r.notes, [&](const NoteLink& n) { return n.sid == gone; });
    }
  } else if (note != nullptr) {
    note->text = input.note;
  } else {
    NoteLink n;
    n.sid = next_sid(r);
    n.parent = sid;
    n.position = next_position(r, sid);
    n.text = input.note;
    r.notes.push_back(std::move(n));
  }
}

void write(Store& store, PersonEvents& events, StoreRecord& r,
           const std::string& undo_name) {
  {
    Transaction tx(store, undo_name);
    write_record(tx, r);
    tx.commit();
  }
  events = read_person_events(store, events.person);
}

// The sids of the structures under SID, SID itself among them.
std::set<int> subtree(const StoreRecord& r, int sid) {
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
    for (const Name& n : r.names) take(n.sid, n.parent);
  }
  return sids;
}

std::string undo_text(const char* what, const PersonEvent& e,
                      const PersonEvents& events) {
  return std::string(what) + " " + event_label(e) + " of " + events.name;
}

std::string source_title(Store& store, RecordId id) {
  Statement& q = store.statement("SELECT title FROM record WHERE id = ?");
  q.bind(1, id);
  return q.step() ? std::string(q.text(0)) : std::string();
}

}  // namespace

std::string event_label(const PersonEvent& event) {
  if (!event.type.empty()) return event.type;
  for (const EventWord& w : kEventWords) {
    if (w.tag == event.tag) return std::string(w.label);
  }
  return event.tag;
}

std::string event_tag_named(std::string_view typed) {
  const std::string word = lower(trim_blanks(typed));
  if (word.empty()) return "";
  for (const EventWord& w : kEventWords) {
    if (w.tag == "EVEN") continue;
    if (lower(w.tag) == word) return std::string(w.tag);
  }
  for (const EventWord& w : kEventWords) {
    if (w.tag == "EVEN") continue;
    if (word.size() >= 3 && lower(w.label).starts_with(word)) {
      return std::string(w.tag);
    }
  }
  return "";
}

PersonEvents read_person_events(Store& store, RecordId person) {
  ReadTransaction read(store);
  std::optional<StoreRecord> r = read_record(store, person);
  if (!r || r->kind != RecordKind::kPerson) {
    throw StoreError(StoreFault::kInvalid, "No such individual in the store");
  }
  PersonEvents out;
  out.person = person;
  out.revision = r->revision;
  out.xref = r->xref;
  if (!r->names.empty()) {
    const Name& n = r->names.front();
    out.name = trim_blanks(n.given + " " + n.surname);
    if (out.name.empty()) {
      out.name = n.value;
      std::erase(out.name, '/');
      out.name = trim_blanks(out.name);
    }
  }
  for (const Event& e : r->events) {
    if (e.parent != 0 || is_form_event(e.tag)) continue;
    PersonEvent p{e.sid, e.tag, e.type, e.value, e.date, e.place, "", {}};
    if (NoteLink* note = note_of(*r, e.sid)) p.note = note->text;
    for (const Citation& c : r->citations) {
      if (c.parent != e.sid) continue;
      p.citations.push_back(
          {c.sid, c.source,
           c.source != 0 ? source_title(store, c.source) : c.text, c.page});
    }
    out.events.push_back(std::move(p));
  }
  return out;
}

void add_person_event(Store& store, PersonEvents& events,
                      const EventInput& input) {
  StoreRecord r = current_record(store, events);
  Event e;
  e.sid = next_sid(r);
  e.position = next_position(r, 0);
  r.events.push_back(e);
  set_fields(r, r.events.back(), input);
  PersonEvent shown{0, input.tag, input.type, "", "", "", "", {}};
  write(store, events, r, undo_text("Added", shown, events));
}

void change_person_event(Store& store, PersonEvents& events, int sid,
                         const EventInput& input) {
  StoreRecord r = current_record(store, events);
  set_fields(r, *event_of(r, sid), input);
  PersonEvent shown{sid, input.tag, input.type, "", "", "", "", {}};
  write(store, events, r, undo_text("Changed", shown, events));
}

void delete_person_event(Store& store, PersonEvents& events, int sid) {
  StoreRecord r = current_record(store, events);
  const Event& gone = *event_of(r, sid);
  const PersonEvent shown{sid, gone.tag, gone.type, "", "", "", "", {}};
  const std::set<int> sids = subtree(r, sid);
  auto under = [&](const auto& s) { return sids.count(s.sid) > 0; };
  std::erase_if(r.events, under);
  std::erase_if(r.citations, under);
  std::erase_if(r.notes, under);
  std::erase_if(r.media, under);
  std::erase_if(r.extras, under);
  std::erase_if(r.names, under);
  write(store, events, r, undo_text("Deleted", shown, events));
}

void cite_on_event(Store& store, PersonEvents& events, int sid, RecordId source,
                   const std::string& new_title, const std::string& page) {
  StoreRecord r = current_record(store, events);
  const Event& e = *event_of(r, sid);
  const PersonEvent shown{sid, e.tag, e.type, "", "", "", "", {}};
  const std::string title =
      source != 0 ? source_title(store, source) : new_title;
  Transaction tx(store, "Cited " + title + " on the " + event_label(shown) +
                            " of " + events.name);
  if (source == 0) {
    StoreRecord added;
    added.kind = RecordKind::kSource;
    added.title = new_title;
    write_record(tx, added);
    source = added.id;
  }
  Citation c;
  c.sid = next_sid(r);
  c.parent = sid;
  c.position = next_position(r, sid);
  c.source = source;
  c.page = page;
  r.citations.push_back(std::move(c));
  write_record(tx, r);
  tx.commit();
  events = read_person_events(store, events.person);
}

std::vector<SourceEntry> list_sources(Store& store) {
  std::vector<SourceEntry> out;
  Statement& q = store.statement(
      "SELECT id, xref, title FROM record WHERE kind = 3 "
      "ORDER BY title COLLATE NOCASE, id");
  while (q.step()) {
    out.push_back({q.integer(0), std::string(q.is_null(1) ? "" : q.text(1)),
                   std::string(q.text(2))});
  }
  return out;
}

}  // namespace lin
