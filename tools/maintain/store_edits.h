// An edit of the chart view carried into the family store. The operations
// of family_edits.h keep their rules on the view (the records the user
// sees); what an operation changed there (a person's name, sex, birth or
// death, their parents, a marriage, a record removed, a place renamed) is
// then written to the store's records, their families and links, and to
// nothing else: what the view does not show (a second name, a baptism, a
// note, a parent outside the view) stays as the store holds it.
#pragma once

#include <vector>

#include "family/family_database.h"
#include "store/store_records.h"

namespace lin {

class Transaction;

// Carries the change from BEFORE (the view as read, record n standing for
// PEOPLE[n - 1], the view's record map) to AFTER (as an operation left it,
// RENUMBERED taking BEFORE's record numbers to AFTER's, 0 for a record
// removed) into the store inside TX. Answers the individual each record of
// AFTER stands for, new individuals made for new people (a further-marriage
// record stands for the individual of the record before it). Throws
// StoreError when the store refuses a write; TX then must not commit.
std::vector<RecordId> carry_view_change(Transaction& tx,
                                        const FamilyDatabase& before,
                                        const std::vector<RecordId>& people,
                                        const FamilyDatabase& after,
                                        const std::vector<int>& renumbered);

}  // namespace lin
