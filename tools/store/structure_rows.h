// What the record and link operations share inside the store: the link
// table's columns and reader, the free sids and positions of a record, and
// the removal of a structure with everything under it.
#pragma once

#include <string_view>

#include "store/store_records.h"

namespace lin {

class Statement;
class Store;
class Transaction;

#define LINK_COLUMNS                                                  \
  "id, family, person, role, pedigree, family_sid, family_position, " \
  "person_sid, person_position, stated"

void take_link(const Statement& q, Link& link);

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
