// Which individuals of a large file go into the database, which holds at
// most 999 records: those nearest in kinship to a root person.
#pragma once

#include <vector>

#include "gedcom/gedcom_model.h"

namespace lin {

inline constexpr int kMaxRecords = 999;
// Records of one individual: one per family as partner, at most nine, since
// the marriage sequence of a record is one digit.
inline constexpr int kMaxRecordsPerPerson = 9;

// The records an individual takes: one, or one per family as partner.
int records_for(const GedcomIndividual& person);

struct Selection {
  std::vector<bool> chosen;  // by individual index
  long people = 0;
  long records = 0;
  long left_out = 0;  // individuals of the file not chosen
};

// Every individual when all fit in MAX_RECORDS records. Otherwise the
// individuals in order of kinship distance from ROOT, as long as their
// records fit: the distance counts family steps, so parents, siblings,
// partners and children are one step away, grandparents, aunts and uncles,
// in-laws and grandchildren two. The first individual that does not fit
// ends the choice. When all of ROOT's kin fit, unrelated individuals fill
// the rest, taken the same way from each next individual in file order.
// REQUIRES: 0 <= root < model.individuals.size(), max_records >=
// kMaxRecordsPerPerson.
Selection select_individuals(const GedcomModel& model, int root,
                             int max_records = kMaxRecords);

}  // namespace lin
