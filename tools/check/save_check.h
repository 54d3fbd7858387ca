// The check of the data for a save: which rules a change of one person, or
// of one family, breaks. It reads only what those rules read (the person,
// their families and everyone in them, a loop of parents through them, the
// people of the same name), never the whole family, so that a form's save
// can ask it every time.
//
// How the editor asks, in the save's own transaction, so that the check
// sees the change and nothing else changes between the two reads:
//
//   Transaction tx(store, "Changed Ash, John");
//   std::vector<Finding> before = check_person(store, id);
//   write_record(tx, record);                       // and any links
//   std::vector<Finding> broken =
//       findings_added(before, check_person(store, id));
//
// Nothing broken: commit. lineacle-edit commits and prints
// finding_line(f) of each on standard error: a rule that may be broken is
// no reason to refuse what the user typed. MAINTENANCE rolls back (the
// transaction goes; no lock is held while the user reads), shows the
// first finding's rule_words and people on row 25 with NO/YES, and on YES
// saves again in a new transaction, whose revision check tells it when
// another program changed the person meanwhile. A new person has no
// findings before; a family's save (a marriage, a child added or moved)
// asks check_family for the family's record in the same way.
#pragma once

#include <vector>

#include "check/check_rules.h"
#include "store/store_records.h"

namespace lin {

class Store;

// The findings that name PERSON, as check_facts would list them among the
// whole family's, read from the store as it stands (inside a transaction,
// with what it wrote). Of a loop of parents, the finding of PERSON
// themselves. Empty when PERSON is no individual. Throws StoreError when
// the store cannot be read.
std::vector<Finding> check_person(Store& store, RecordId person);

// The findings that name a partner or child of FAMILY, each once, sorted
// as check_facts sorts them.
std::vector<Finding> check_family(Store& store, RecordId family);

// The findings of AFTER that BEFORE does not have (the same rule about the
// same people, whatever their dates now say): what a change brought in.
std::vector<Finding> findings_added(const std::vector<Finding>& before,
                                    const std::vector<Finding>& after);

}  // namespace lin
