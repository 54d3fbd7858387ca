// Which individuals of a large file go into the database, which holds at
// most 999 records: the direct line of a root person first, then their
// partners, then those nearest in kinship.
#pragma once

#include <vector>

#include "db/person_record.h"
#include "gedcom/gedcom_model.h"

namespace lin {

// The generations of ancestors the longest chart shows.
inline constexpr int kAncestorGenerations = 11;

// The records an individual takes: one, or one per marriage (a family as
// partner that is a couple).
int records_for(const GedcomIndividual& person);

// True when PERSON has a parent, a partner or a child in the file.
bool has_relatives(const GedcomModel& model, int person);

struct Selection {
  std::vector<bool> chosen;  // by individual index
  long people = 0;
  long records = 0;
  long left_out = 0;  // individuals of the file not chosen
  // When not everyone fits: how the choice went, for the summary.
  long ancestors = 0;            // of the root, up to 11 generations
  int ancestor_generations = 0;  // the deepest generation kept
  bool all_ancestors = false;    // every one up to 11 generations kept
  // When all_ancestors: the further ancestors the file holds, beyond the
  // 11th generation (kept only as further kin).
  long older_ancestors = 0;
  long descendants = 0;
  int descendant_generations = 0;
  bool all_descendants = false;
  long partners = 0;   // of the direct line
  long kin = 0;        // further relatives of the root, nearest first
  long unrelated = 0;  // individuals not related to the root
};

// Every individual when all fit in MAX_RECORDS records. Otherwise, as long
// as their records fit (the first individual that does not ends the
// choice):
// 1. the direct line of ROOT: its ancestors up to 11 generations (through
//    the family that gives each one's parents) and all its descendants,
//    generation by generation, each generation of ancestors before the
//    same generation of descendants;
// 2. the partners of the direct line, in its order;
// 3. the rest of ROOT's kin in order of kinship distance: the distance
//    counts family steps, so parents, siblings, partners and children are
//    one step away, grandparents, aunts and uncles, in-laws and
//    grandchildren two;
// 4. unrelated individuals, taken the same way from each next individual
//    in file order.
// REQUIRES: 0 <= root < model.individuals.size(), max_records >=
// kMaxMarriageRecords.
Selection select_individuals(const GedcomModel& model, int root,
                             int max_records = kMaxIndividuals);

// The individuals of PERSON's direct line besides PERSON, taken as
// select_individuals takes it first but with no limit on records.
long direct_line_size(const GedcomModel& model, int person);

struct LargestLine {
  int person = 0;
  long size = 0;  // the individuals of the line besides PERSON
  // False when the search stopped at its limit before every line that
  // might be larger was measured: PERSON's is then the largest found.
  bool complete = true;
};

// The individual whose direct line (ancestors up to 11 generations and all
// descendants, as direct_line_size counts them) is largest; the first of
// the file on a tie. Every line is bounded from above in a pass over the
// links each way, and lines are measured only while a bound can beat the
// largest measured: a file of a few hundred thousand individuals costs a
// few passes over it, not one for each individual. In a file where many
// marriages join lines (a village over centuries) the bounds beat little,
// so the lines measured count at most MOST_COUNTED individuals in all
// (0: eight for each individual of the file and a million more), the
// first line whole.
// REQUIRES: the model holds an individual.
LargestLine largest_direct_line(const GedcomModel& model,
                                long most_counted = 0);

}  // namespace lin
