// A person's events beyond birth and death as the MAINTENANCE screens list
// and edit them in the family store: baptism, burial, residence,
// occupation, custom events..., each with its date, place, note and the
// sources cited on it. Every change is one store transaction that first
// checks the person is as the screen read them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maintain/event_date.h"
#include "store/store_records.h"

namespace lin {

class Store;

struct EventCitation {
  int sid = 0;
  RecordId source = 0;  // 0: an inline source
  std::string title;    // the source's title, or the inline text
  std::string page;
};

struct PersonEvent {
  int sid = 0;
  std::string tag;    // "BAPM", "OCCU", "EVEN"...
  std::string type;   // of a custom event
  std::string value;  // an attribute's text ("Carpenter")
  std::string date;   // as stored: "BEF 12 MAR 1890"
  std::string place;
  std::string note;  // the first inline note, lines joined with "\n"
  std::vector<EventCitation> citations;
};

// The events of person PERSON as read at REVISION, in the record's order.
struct PersonEvents {
  RecordId person = 0;
  std::int64_t revision = 0;
  std::string xref;
  std::string name;  // "Given Surname", as stored
  std::vector<PersonEvent> events;
};

// The person's events but birth and death (the form's own fields), or a
// kInvalid StoreError when PERSON is not an individual of STORE.
PersonEvents read_person_events(Store& store, RecordId person);

// What a form gives for an event: the date already read (event_date.h).
struct EventInput {
  std::string tag, type, value;
  EventDate date;
  std::string place, note;
};

// The words of an event's tag for a list ("Baptism", "Occupation"); a
// custom event's TYPE, or the tag itself for one these words do not know.
std::string event_label(const PersonEvent& event);

// The tag of a kind of event as typed: a word of event_label's ("burial",
// case and the end of the word aside: "bur"), or a GEDCOM tag; "" when it
// is none (a custom event then takes the text as its TYPE).
std::string event_tag_named(std::string_view typed);

// The changes below each write the person in one transaction with an undo
// entry, provided they are still at EVENTS.revision; otherwise a kStale
// StoreError and nothing is written. EVENTS is read again afterwards.
void add_person_event(Store& store, PersonEvents& events,
                      const EventInput& input);
void change_person_event(Store& store, PersonEvents& events, int sid,
                         const EventInput& input);
void delete_person_event(Store& store, PersonEvents& events, int sid);

// Cites source SOURCE (a source record of STORE) with PAGE on event SID;
// SOURCE 0 is a new source titled NEW_TITLE, added in the same transaction.
void cite_on_event(Store& store, PersonEvents& events, int sid, RecordId source,
                   const std::string& new_title, const std::string& page);

struct SourceEntry {
  RecordId id = 0;
  std::string xref, title;
};

// Every source of STORE, by title.
std::vector<SourceEntry> list_sources(Store& store);

}  // namespace lin
