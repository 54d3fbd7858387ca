// Who descends from whom in the family model, counting all the records of
// one individual as that individual: the check that keeps anyone from
// becoming their own ancestor.
#pragma once

#include "family/family_database.h"

namespace lin {

// True when the individual of record ANCESTOR is the individual of record
// PERSON or one of their ancestors (through the father and mother of any
// of PERSON's records, and so on up). False for a number that names no
// record.
bool is_ancestor_or_self(const FamilyDatabase& db, int ancestor, int person);

}  // namespace lin
