// The family store read as facts for the check: the whole family for
// lineacle-check, or what the rules about one person read, for the check
// made when a form is saved.
#pragma once

#include "check/family_facts.h"
#include "store/store_records.h"

namespace lin {

class Store;

// Every individual and family of STORE, read in one read transaction. A
// person's name is their first name's "Surname, Given Suffix" (its parts,
// or else its value parted at the slashes), their identifier the store's;
// a family's partners are its first husband and wife, its children in the
// family's order, a child by birth unless a pedigree other than "birth" is
// stated. Throws StoreError when the store cannot be read.
FamilyFacts read_store_facts(Store& store);

// What the rules about PERSON read, without reading the whole family: the
// person; every family they are a partner or child in, with all its
// partners and children; for each of their parents of whom they are also an
// ancestor, the line of descent that makes the loop; and the people whose
// names the store's folded form finds as theirs. Read record by record
// through the store's indexes; empty when PERSON is no individual. Inside a
// Transaction it sees what the transaction wrote.
FamilyFacts read_person_neighbourhood(Store& store, RecordId person);

}  // namespace lin
