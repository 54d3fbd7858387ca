// The family store's records as plain values: a record (an individual, a
// family, a source...) with every structure inside it. Structures are kept
// flat, one vector per kind; each has its sid (its number within the
// record, unique across the kinds), the sid of the structure it hangs
// under (0: the record) and its position among that parent's
// substructures, so that a writer of GEDCOM can put every line back where
// it was. Scalar fields (a date, a place, a page) have no position: they
// come first, in the writer's order. Texts are UTF-8, kept as read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lin {

using RecordId = std::int64_t;  // 0: none, or not yet stored

// Stored as these numbers (doc/store.md).
enum class RecordKind : int {
  kPerson = 1,      // INDI
  kFamily = 2,      // FAM
  kSource = 3,      // SOUR
  kRepository = 4,  // REPO
  kNote = 5,        // a shared note; its text is the record's value
  kMedia = 6,       // a multimedia object (OBJE)
  kSubmitter = 7,   // SUBM
  kHeader = 8,      // HEAD: its lines are extras; no identifier
  kOther = 9,       // any other record (SUBN, _PLAC...): tag says which
};

// A name of an individual, or a variant of a name (ROMN, FONE, TRAN) when
// its parent is a name.
struct Name {
  int sid = 0, parent = 0, position = 0;
  std::string tag = "NAME";
  std::string value;  // as written: "John /Ash/ Jr."
  std::string given, surname, surname_prefix, name_prefix, suffix, nickname;
  std::string type;  // "birth", "aka", "married"... or a variant's method
  // The name folded for finding (case and accents taken away), made by the
  // writer; find_names() searches it.
  std::string folded;

  bool operator==(const Name&) const = default;
};

// An event or attribute of an individual or a family: any tag, with its
// value (an attribute's text, "Y") and the TYPE of custom events.
struct Event {
  int sid = 0, parent = 0, position = 0;
  std::string tag;    // "BIRT", "OCCU", "EVEN", "_MILT"...
  std::string value;  // "Carpenter", "Y", ""
  std::string type;   // of EVEN, FACT, or any event
  std::string date;   // in full, as written: "BEF 12 MAR 1890"
  // What sorting and checking need, worked out by the writer from date: a
  // key that orders dates, and the years the date may fall in.
  std::optional<std::int64_t> date_key;
  std::optional<int> year_from, year_to;
  std::string place;  // in full
  std::string age, cause;
  std::string address;  // lines joined with "\n"

  bool operator==(const Event&) const = default;
};

// A citation of a source: the source record, or an inline description.
struct Citation {
  int sid = 0, parent = 0, position = 0;
  RecordId source = 0;  // 0: an inline source, described by text
  std::string text;
  std::string page;
  std::optional<int> quality;  // 0 to 3

  bool operator==(const Citation&) const = default;
};

// A note: a shared note record, or inline text.
struct NoteLink {
  int sid = 0, parent = 0, position = 0;
  RecordId note = 0;  // 0: inline
  std::string text;   // lines joined with "\n"

  bool operator==(const NoteLink&) const = default;
};

// A link to media: a multimedia record, or an inline file.
struct MediaLink {
  int sid = 0, parent = 0, position = 0;
  RecordId media = 0;  // 0: inline
  std::string file, format, title;

  bool operator==(const MediaLink&) const = default;
};

// Where a source is kept.
struct RepositoryLink {
  int sid = 0, parent = 0, position = 0;
  RecordId repository = 0;  // 0: none named
  std::string call_number;

  bool operator==(const RepositoryLink&) const = default;
};

// One line of a structure the store does not model.
struct ExtraLine {
  int depth = 0;  // 0: the subtree's first line; its substructures 1...
  std::string tag;
  std::string pointer;  // an identifier (without "@"), or ""
  std::string value;

  bool operator==(const ExtraLine&) const = default;
};

// A structure the store does not model, whole: its first line and every
// line beneath it, in order. Under a modelled field (a PLAC's MAP, an
// ADDR's CITY) when under names that field's tag; positions then count
// among the parent's extras under the same field.
struct Extra {
  int sid = 0, parent = 0, position = 0;
  std::string under;
  std::vector<ExtraLine> lines;

  bool operator==(const Extra&) const = default;
};

enum class LinkRole : int {
  kHusband = 1,  // HUSB and its FAMS
  kWife = 2,     // WIFE and its FAMS
  kChild = 3,    // CHIL and its FAMC
};

// A member of a family: one link stands for both of its lines, the
// family's (HUSB, WIFE, CHIL) and the individual's (FAMS, FAMC). Each line
// is a structure of its own record, with a sid and a position there, so
// that what hangs under it (a FAMC's notes, a CHIL's unknown lines) is
// that record's. Children come in the order of their family positions.
struct Link {
  RecordId id = 0;
  RecordId family = 0, person = 0;
  LinkRole role = LinkRole::kChild;
  std::string pedigree;  // a child's: "birth", "adopted"... or ""
  int family_sid = 0, family_position = -1;  // -1: after the others
  int person_sid = 0, person_position = -1;
  // Which lines the file had: a link read from one side only gets the
  // other line when written out, unless the writer chooses otherwise.
  bool in_family = true, in_person = true;

  bool operator==(const Link&) const = default;
};

// A record with everything inside it. The scalar fields belong to the
// kinds named beside them and are "" for the others.
struct StoreRecord {
  RecordId id = 0;
  RecordKind kind = RecordKind::kPerson;
  std::string tag;    // kOther: its tag
  std::string xref;   // the stable identifier, without "@": "I12"
  std::string value;  // a shared note's text; an other record's value
  // The store's revision when last written: see Transaction::revision.
  std::int64_t revision = 0;

  std::string sex;    // person: as written ("M", "F", "U", "X") or ""
  std::string title;  // source (TITL), media (TITL)
  std::string author, publication, abbreviation, text;  // source
  std::string name;                                     // repository, submitter
  std::string address;                                  // repository, submitter
  std::string file, format;                             // media

  std::vector<Name> names;
  std::vector<Event> events;
  std::vector<Citation> citations;
  std::vector<NoteLink> notes;
  std::vector<MediaLink> media;
  std::vector<RepositoryLink> repositories;
  std::vector<Extra> extras;
  // Read with the record, written only through the link operations
  // (store_links.h): every link this record is at either end of, the
  // family's in family order, the person's in their own order.
  std::vector<Link> links;

  bool operator==(const StoreRecord&) const = default;
};

// The next unused sid of RECORD (links at either end counted).
int next_sid(const StoreRecord& record);
// The position after every substructure of PARENT in RECORD.
int next_position(const StoreRecord& record, int parent);

}  // namespace lin
