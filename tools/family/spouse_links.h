// Marriages in the family model, kept both ways: when A's record names B as
// spouse, B's record for that marriage names A, and both carry the same
// marriage date and place.
#pragma once

#include "family/family_database.h"

namespace lin {

// Ends the marriage of record N: its spouse's record, when it names N,
// names no spouse and loses the marriage date and place; record N names no
// spouse (its own marriage date and place stay for the caller to set).
void end_marriage(FamilyDatabase& db, int n);

// The record of SPOUSE's individual that can take a marriage to PARTNER:
// SPOUSE itself when it names no spouse or PARTNER, else the first of that
// individual's records that names no spouse; 0 when every record is
// married to someone else.
int record_free_to_marry(const FamilyDatabase& db, int spouse, int partner);

// Marries records A and B both ways; B takes A's marriage date and place.
// REQUIRES: the caller has ended their other marriages.
void link_spouses(FamilyDatabase& db, int a, int b);

// Gives record N's marriage date and place to its spouse's record, when
// that names N back.
void share_marriage(FamilyDatabase& db, int n);

}  // namespace lin
