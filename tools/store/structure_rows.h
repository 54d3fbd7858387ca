// What the record and link operations share inside the store: the link
// table's columns and reader, the free sids and positions of a record, and
// the removal of a structure with everything under it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "store/store_records.h"

namespace lin {

class Statement;
class Store;
class Transaction;

// The columns of each table in the order the readers and writers take
// them.
#define RECORD_COLUMNS                                                      \
  "id, kind, tag, xref, value, revision, sex, title, author, publication, " \
  "abbreviation, text, name, address, file, format"
#define NAME_COLUMNS                                            \
  "record, sid, parent, position, tag, value, given, surname, " \
  "surname_prefix, name_prefix, suffix, nickname, type, folded"
#define EVENT_COLUMNS                                                 \
  "record, sid, parent, position, tag, value, type, date, date_key, " \
  "year_from, year_to, place, age, cause, address"
#define CITATION_COLUMNS \
  "record, sid, parent, position, source, text, page, quality"
#define NOTE_COLUMNS "record, sid, parent, position, note, text"
#define MEDIA_COLUMNS \
  "record, sid, parent, position, media, file, format, title"
#define REPOSITORY_COLUMNS \
  "record, sid, parent, position, repository, call_number"
#define EXTRA_COLUMNS \
  "record, sid, line, parent, position, under, depth, tag, pointer, value"

#define LINK_COLUMNS                                              \
  "family, family_sid, family_position, person, role, pedigree, " \
  "person_sid, person_position, stated"

void take_link(const Statement& q, Link& link);
// Puts LINKS, all of one family, in the family's order of their lines.
void put_in_family_order(std::span<Link> links);

// A link's id: its family's record id and the sid of the family's line,
// the link table's key, in one number (the family in the high 32 bits).
inline constexpr RecordId kMaxLinkFamily = 0x7fffffff;
inline RecordId link_id(RecordId family, int family_sid) {
  return (family << 32) | static_cast<std::uint32_t>(family_sid);
}
inline RecordId family_of_link(RecordId id) { return id >> 32; }
inline int family_sid_of_link(RecordId id) {
  return static_cast<int>(id & 0xffffffff);
}

// The highest sid of record ID, links' lines included (0 when none).
int highest_sid(Store& store, RecordId id);
// The position after every structure directly under record ID.
int next_top_position(Store& store, RecordId id);

// Removes structure SID of record ID and every structure under it.
void remove_subtree(Transaction& tx, RecordId id, int sid);
// Gives record ID the transaction's revision: it changed.
void touch_record(Transaction& tx, RecordId id);
// Removes from every record but EXCEPT the unknown lines that point at
// XREF, each with the lines beneath it (a whole extra when it is its first
// line).
void remove_extra_lines_pointing_at(Transaction& tx, std::string_view xref,
                                    RecordId except);

}  // namespace lin
