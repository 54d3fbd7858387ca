// The family as individuals rather than records: every record mapped to its
// individual's first record, with the parents, the couple of the parents
// and the spouses of each individual, for searches that walk the whole
// family.
#pragma once

#include <span>
#include <utility>
#include <vector>

namespace lin {

struct State;

struct IndividualLinks {
  // Records 1..count; every vector below has count + 1 entries, entry 0 for
  // nobody.
  int count = 0;
  // By record: the first record of its individual (0 for 0).
  std::vector<int> first;
  // By individual (first record): the parents from the first record, as
  // first records, 0 where none is recorded.
  std::vector<int> father;
  std::vector<int> mother;
  // By individual: the couple its parents make, 1..couple_count, or 0 when
  // neither parent is recorded. Children of one father and one mother share
  // a couple; a child with one parent recorded has a couple of that parent
  // alone. couple_father and couple_mother (couple_count + 1 entries) give
  // its members, 0 for one not recorded.
  int couple_count = 0;
  std::vector<int> parents_couple;
  std::vector<int> couple_father, couple_mother;
  // The spouses of individual i are spouse_list[spouse_start[i]] up to
  // spouse_list[spouse_start[i + 1]] (spouse_start has count + 2 entries).
  std::vector<int> spouse_start, spouse_list;
};

// The links of the loaded database. Records of one individual count as one,
// as the relationship search counts them: parents are those of the first
// record; spouses come from every record of the individual and from every
// record that names one of them as its spouse. A record named as its own
// parent or spouse links nothing.
IndividualLinks individual_links(State& s);

// The links of individuals 1 to FATHER.size() - 1 given directly, each its
// own first record: FATHER and MOTHER by individual (entry 0 for nobody,
// 0 where none is recorded), SPOUSES as pairs (i, j), "j is a spouse of
// i", in any order and with repeats. For a part of a family taken out of
// a larger one.
// REQUIRES: FATHER and MOTHER have one size; every number in them and in
// SPOUSES is 0 or an individual, none its own parent or spouse.
IndividualLinks links_of_individuals(std::vector<int> father,
                                     std::vector<int> mother,
                                     std::vector<std::pair<int, int>> spouses);

// The spouses of individual I (a first record), each once, in number order.
std::span<const int> spouses_of(const IndividualLinks& links, int i);

}  // namespace lin
