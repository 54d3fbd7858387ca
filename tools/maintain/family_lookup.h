// Finding individuals and places in the family model from what a user
// types: a name or a record number, a part of a place's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "family/family_database.h"

namespace lin {

// The name of record N as the charts show it (short_name), or "" for a
// number that names no record.
std::string individual_name(const FamilyDatabase& db, int n);

// The records of the individual of record N in order: the first record
// and the further-marriage records after it (N itself among them); empty
// for a number that names no record.
std::vector<int> individual_records(const FamilyDatabase& db, int n);

// Place PLACE's text without trailing blanks; "" for 0 or an unknown
// number.
std::string place_name(const FamilyDatabase& db, int place);

// The places whose text contains TYPED (trailing blanks aside), without
// regard to case or accents ("KRAKOW" finds "Kraków"), in place-number order with those equal to TYPED
// first. An empty TYPED matches every place.
std::vector<int> matching_places(const FamilyDatabase& db,
                                 std::string_view typed);

// How many records name place PLACE in any of their place fields.
int place_uses(const FamilyDatabase& db, int place);

// The place whose text is TYPED exactly (trailing blanks aside), or 0.
int place_with_text(const FamilyDatabase& db, std::string_view typed);

// An individual named by TEXT: a record number (any record), or a part of
// a name that picks one first record, as lineacle-report picks one: as
// written first, then without regard to case or accents, a name given whole
// winning over longer names that contain it. person 0 when none or several match; candidates holds
// the several.
struct PersonLookup {
  int person = 0;
  std::vector<int> candidates;
};
PersonLookup find_individual(const FamilyDatabase& db, std::string_view text);

// Whether record K of A and record J of B hold the same individual's same
// record: the same name, sex, birth and death dates and marriage sequence.
bool same_individual(const FamilyDatabase& a, int k, const FamilyDatabase& b,
                     int j);

// The record of NOW that holds what record N of SEEN held (same_individual),
// after another program changed the database: N itself when it still does,
// else the one record that does; 0 when none or several do.
int find_again(const FamilyDatabase& seen, const FamilyDatabase& now, int n);

}  // namespace lin
