// The family of the chart files LNACLE.DB1 and LNACLE.DB2, as loaded into
// the chart module's person tables, made into the drawn charts' model: one
// person for each individual (the records of further marriages joined to
// their first record), one family for each couple and single parent.
#pragma once

#include <vector>

#include "draw/family_tree.h"

namespace lin {

struct State;

struct ChartFilesTree {
  FamilyTree tree;
  // person_of_record[n] is the person of record n (kNobody for 0).
  std::vector<int> person_of_record;
};

// The family of the loaded database. A person's identifier is their first
// record's number, their name the record's name ("Surname, Given" is parted
// at its comma), their dates the record's dates with blanks between day,
// month and year ("4Jun1890" reads "4 Jun 1890"), their places the place
// file's texts. A couple's family comes from a marriage of their records, or
// from a child who names them both; a child with one parent recorded makes a
// single parent's family. Children are in record order, a person's families
// in the order of their records' marriages. A parent that is the child
// itself links nothing.
// REQUIRES: the database is loaded (load_database).
ChartFilesTree tree_from_chart_files(State& s);

}  // namespace lin
