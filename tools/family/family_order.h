// The order of the individuals file and the record numbers that follow from
// it: every individual's records after those of their father and mother,
// each further-marriage record directly after the same person's previous
// record, numbers 1 to n without gaps, and every father, mother and spouse
// number pointing at the record it meant before a move.
#pragma once

#include <vector>

#include "family/family_database.h"

namespace lin {

// Whether record N (from 1) is a further-marriage record of the individual
// of the record before it: its marriage sequence is above "1" and it has
// that record's name, as the charts take it. One after someone else's
// record (a file from elsewhere) stands alone, so that an edit of either
// never takes the other with it.
bool continues_previous_record(const FamilyDatabase& db, int n);

// The individual each record belongs to: individual_of[i] is the index (in
// file order, from 0) of the individual of record i + 1. A record that
// continues the previous record belongs to the individual of that record;
// any other record starts an individual.
std::vector<int> individual_of(const FamilyDatabase& db);

// The records of the individual of record N (from 1), in order.
std::vector<int> records_of_individual(const FamilyDatabase& db, int n);

// Makes ORDER, a list of record numbers (from 1), the new file: record
// ORDER[k] becomes record k + 1. Records not in ORDER are removed. Every
// number field is rewritten; a father, mother or spouse that pointed at a
// removed record becomes 0. Returns renumbered, where renumbered[old] is
// the new number of old record OLD (0 when removed), renumbered[0] = 0.
std::vector<int> renumber_records(FamilyDatabase& db,
                                  const std::vector<int>& order);

// Inserts FIELDS as record AT (from 1; db.people.size() + 1 appends),
// moving the records from AT on down by one and rewriting the references
// to them. FIELDS' own father, mother and spouse are taken as numbers
// after the insertion. Returns renumbered as renumber_records does.
// REQUIRES: 1 <= at <= db.people.size() + 1.
std::vector<int> insert_record(FamilyDatabase& db, int at, PersonFields fields);

// Restores the order with the fewest moves that the rules allow: where an
// individual comes before a parent, the parent (with their own ancestors
// where needed) moves up to just before them; everything else keeps its
// place, and an order that already holds is left as it is. An individual
// in a loop of parents (which the editor never makes) keeps its place.
// Returns renumbered as renumber_records does.
std::vector<int> restore_order(FamilyDatabase& db);

// The composition of two renumberings: FIRST, then SECOND.
std::vector<int> chain_renumbering(const std::vector<int>& first,
                                   const std::vector<int>& second);

}  // namespace lin
