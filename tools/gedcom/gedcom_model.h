// What the importer keeps of a GEDCOM file: its individuals and families
// with the few facts the records hold (names, sex, birth, death, marriage)
// and the links between them, read from the file's lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "gedcom/gedcom_lines.h"
#include "gedcom/text_arena.h"

namespace lin {

struct GedcomEvent {
  std::string_view date;
  std::string_view place;
};

enum class NameKind : std::uint8_t { kName, kRomanised, kTranslated };

// The pieces a name may be given in besides its value. Few names have
// them, so they are kept apart.
struct NamePieces {
  std::string_view given;           // GIVN
  std::string_view surname;         // SURN
  std::string_view title;           // NPFX
  std::string_view surname_prefix;  // SPFX
  std::string_view suffix;          // NSFX
};

struct GedcomName {
  std::string_view value;  // "Given /Surname/ Suffix"
  NameKind kind = NameKind::kName;
  const NamePieces* pieces = nullptr;  // none when null
};

// A christening and a burial, which stand in for a missing birth or death:
// kept apart too, for the individuals that have them.
struct StandInEvents {
  GedcomEvent christening, burial;
};

inline constexpr std::uint32_t kNoStandIns = 0xFFFFFFFF;

struct GedcomIndividual {
  std::string_view xref;
  std::uint32_t line = 0;
  char sex = ' ';                // 'M', 'F' or ' ' for unknown
  std::uint32_t first_name = 0;  // into GedcomModel::names
  std::uint32_t name_count = 0;
  GedcomEvent birth, death;
  std::uint32_t stand_ins = kNoStandIns;  // into GedcomModel::stand_ins
  // Filled by resolve_gedcom_links: ranges of GedcomModel::family_lists.
  // The marriages first, in the file's order, then the families in which
  // the individual is a parent without a marriage (see GedcomFamily::couple).
  std::uint32_t first_spouse_family = 0;
  std::uint32_t spouse_family_count = 0;
  std::uint32_t marriage_count = 0;
  std::uint32_t first_child_family = 0;  // birth family first
  std::uint32_t child_family_count = 0;
};

struct GedcomFamily {
  std::string_view xref;
  std::uint32_t line = 0;
  int husband = -1;  // individual index, -1 for none
  int wife = -1;
  GedcomEvent marriage;
  bool marriage_recorded = false;  // a MARR line, with or without a date
  // Filled by resolve_gedcom_links: whether the partners are a couple, each
  // with a record for the family. Every family is, but in a file Lineacle
  // wrote (its header's SOUR) after release 1.0.0, where a family without
  // MARR is only the parents of a child (1.0.0 wrote couples without a
  // marriage date so).
  bool couple = true;
  // Filled by resolve_gedcom_links: a range of GedcomModel::children.
  std::uint32_t first_child = 0;
  std::uint32_t child_count = 0;
};

enum class LinkKind : std::uint8_t { kFams, kFamc, kHusband, kWife, kChild };

// A pointer as the file gives it, resolved after the whole file is read.
struct GedcomLink {
  std::string_view target;
  int owner;  // individual (FAMS, FAMC) or family (HUSB, WIFE, CHIL) index
  LinkKind kind;
  bool not_by_birth = false;  // FAMC with a pedigree other than birth
};

struct GedcomModel {
  std::vector<GedcomIndividual> individuals;
  std::vector<GedcomFamily> families;
  std::vector<GedcomName> names;
  std::deque<NamePieces> name_pieces;  // stays where it is: names point here
  std::vector<StandInEvents> stand_ins;
  std::vector<GedcomLink> links;
  std::vector<int> family_lists;  // family indices
  std::vector<int> children;      // individual indices
  // Identifiers, pointers and the values of continued lines, kept: the
  // other texts are views into the text the model was read from.
  TextArena texts;

  bool written_by_lineacle = false;  // HEAD.SOUR is LINEACLE
  // HEAD.SOUR.VERS of such a file: the release that wrote it.
  std::string_view lineacle_version;

  // What the reading and the link resolution passed over.
  bool has_trailer = false;
  long duplicate_xrefs = 0;
  long missing_references = 0;   // pointers to no record of the right kind
  long conflicting_links = 0;    // FAMS to a family whose partners are others
  long unrecorded_families = 0;  // made for identifiers with no FAM record
  long unreadable_lines = 0;     // passed over when reading leniently
  std::vector<long> first_unreadable;  // their first few line numbers
  long lines_under_unreadable = 0;     // passed over with them
};

inline constexpr std::size_t kUnreadableLinesNamed = 5;

// The christening and burial of PERSON, empty when the file gives none.
const StandInEvents& stand_ins_of(const GedcomModel& model,
                                  const GedcomIndividual& person);

// Reading a file in steps, so that a caller can show progress between them.
struct GedcomParse {
  explicit GedcomParse(std::string_view text) : reader(text) {}
  GedcomReader reader;
  GedcomModel model;
  // Stop at the first bad line. Otherwise a bad line and the lines under it
  // are passed over and counted, and only a file that does not begin with
  // 0 HEAD or holds a zero byte (binary data) is refused.
  bool strict = false;
  // The record being read and the tags of its open substructures.
  enum class Record { kNone, kHeader, kIndividual, kFamily, kOther };
  Record record = Record::kNone;
  std::string_view open_tags[4];
  bool open_famc = false;  // the open FAMC added the last link
  // The event being read and the one of the record it may become: date and
  // place come from one event, the first with a date, else the first with
  // a place. The record's event is named by its kind and the record's index,
  // never by its address: the lists grow, and room is made for the rest of
  // the text between steps, while an event is open.
  enum class EventOf : std::uint8_t {
    kNone,
    kBirth,
    kDeath,
    kChristening,
    kBurial,
    kMarriage,  // of a family
  };
  GedcomEvent open_event;
  EventOf open_event_of = EventOf::kNone;
  std::uint32_t open_event_record = 0;  // individual or family index
  // The text read before room is made for the rest of it: enough for the
  // share read to measure the rest by.
  std::size_t measure_from = std::size_t{1} << 20;
  bool seen_header = false;
  bool version_70 = false;  // the header's GEDC VERS: how "@@" is read
  bool reserved = false;    // room made for the rest of the text
  bool done = false;        // read to the end and links resolved
};

enum class ParseStatus { kMore, kDone, kError };

// Reads lines until about BYTES more of the text are read, or the end.
// On kError, ERROR holds "line N: what is wrong" (see GedcomParse::strict).
// Once kDone, every further call answers kDone and changes nothing.
ParseStatus parse_gedcom_some(GedcomParse& parse, std::size_t bytes,
                              std::string& error);

// The whole text at once, links resolved. On failure ERROR says why and the
// result is empty.
GedcomModel parse_gedcom(std::string_view text, std::string& error,
                         bool strict = true);

}  // namespace lin
