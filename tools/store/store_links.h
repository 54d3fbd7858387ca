// The links between individuals and families in the store: adding,
// changing and removing a partner or child of a family, both of its lines
// at once, and the links of one record.
#pragma once

#include <vector>

#include "store/store_records.h"

namespace lin {

class Store;
class Transaction;

// Adds LINK inside TX: FAMILY (a family record) gets PERSON (an individual)
// in ROLE. Sids are given anew; a position of -1 puts the line after the
// record's others. Sets LINK's id, sids and positions; both records get
// TX's revision. kInvalid for records of the wrong kind.
// A link whose both sids (> 0) and positions (>= 0) are given is taken as
// it is, unchecked and without touching the records: for a writer that
// numbers the structures of records it writes in the same transaction (an
// import), so that a bulk load makes no query per link. The sids must then
// be free in their records.
void add_link(Transaction& tx, Link& link);

// Stores LINK's role, pedigree, positions and stated sides (its family and
// person stay). kInvalid when there is no such link.
void change_link(Transaction& tx, const Link& link);

// Removes link ID with what hangs under either of its lines. Nothing
// happens when there is no such link.
void remove_link(Transaction& tx, RecordId id);

// The links at record ID's family end in family order, then those at its
// person end in the person's order.
std::vector<Link> links_of(Store& store, RecordId id);

// The partners and children of FAMILY in its order, and the families of
// PERSON in theirs, each from an index: for walking out from one person
// (a chart view around them) without reading the whole graph.
std::vector<Link> links_of_family(Store& store, RecordId family);
std::vector<Link> links_of_person(Store& store, RecordId person);

}  // namespace lin
