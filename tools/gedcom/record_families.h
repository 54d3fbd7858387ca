// The individuals and families that the records of a database describe,
// as GEDCOM sees them: an individual is a first record with the
// further-marriage records after it; a family is a couple (a record and the
// spouse it names) or a single parent, with the children who name them.
#pragma once

#include <string>
#include <vector>

#include "family/family_database.h"

namespace lin {

struct RecordIndividual {
  int first_record = 0;  // record numbers from 1
  int record_count = 1;
  int child_of = -1;          // family index, -1 for none
  std::vector<int> families;  // as partner, in order
};

struct RecordFamily {
  int husband = 0;  // record numbers, 0 for none
  int wife = 0;
  std::vector<int> children;  // individual indices, in record order
  std::string marriage_date;  // the stored field, "" for none
  int marriage_place = 0;     // place record, 0 for none
  // A marriage: a partner's record is this family's marriage record (it
  // names a spouse, holds a marriage date or place, or is one of several
  // records of its individual). Otherwise the family is only the parents
  // of its children.
  bool married = false;
};

struct RecordFamilies {
  std::vector<RecordIndividual> individuals;  // in record order
  std::vector<RecordFamily> families;         // in order of first mention
  std::vector<int> individual_of;             // by record number; [0] is -1
};

// The individuals and families of DB.
// - Each record that names a spouse is that couple's family; a record
//   without one has a family of its own when it holds a marriage date or
//   place, when children name it as their only parent, or when its
//   individual has further records (so that no record is lost).
// - A child belongs to the family of the two records it names as parents;
//   when those two are not a couple but their individuals are, to that
//   couple; otherwise to a family of the two people (their first records,
//   whichever records the child names). A child of one parent belongs to
//   that record's family when the record is a marriage without a spouse,
//   else to a family of the parent alone (the first record).
// - An individual's families are those of its records in order, then the
//   families others' records name it in. Families are numbered in the order
//   the individuals mention them.
// - A family is a marriage when a partner's record is one (see
//   RecordFamily::married); two parents who are not spouses are not.
// - The husband is the parent the children name as father; in a family
//   without children the partner recorded as male, or else not recorded as
//   female, else the first. The marriage date and place are the first
//   given by the partners' records of that family.
// A parent or spouse link to a record of the same individual is ignored.
RecordFamilies record_families(const FamilyDatabase& db);

}  // namespace lin
