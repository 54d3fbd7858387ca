/*
 * Searches upwards from the person's individual through the parents named in its records, until it
 * meets the wanted individual or has none left to visit. individual_of maps records to
 * individuals, so the search steps between individuals.
 */
#include "family/ancestry.h"

#include <vector>

#include "family/family_order.h"

namespace lin {

bool is_ancestor_or_self(const FamilyDatabase& db, int ancestor, int person) {
  const int n = static_cast<int>(db.people.size());
  if (ancestor < 1 || ancestor > n || person < 1 || person > n) return false;
  const std::vector<int> owner = individual_of(db);
  // The last owner value sizes the tables, so no earlier one may exceed it.
  const int count = owner.back() + 1;
  std::vector<std::vector<int>> records(count);
  for (int r = 1; r <= n; ++r) records[owner[r - 1]].push_back(r);
  const int wanted = owner[ancestor - 1];
  std::vector<bool> seen(count, false);
  std::vector<int> todo{owner[person - 1]};
  seen[todo[0]] = true;
  while (!todo.empty()) {
    int i = todo.back();
    todo.pop_back();
    if (i == wanted) return true;
    for (int r : records[i]) {
      for (int parent : {db.people[r - 1].father, db.people[r - 1].mother}) {
        if (parent < 1 || parent > n) continue;
        int of = owner[parent - 1];
        // Marking before queueing visits an individual once, so a loop of parents in the data
        // still ends.
        if (seen[of]) continue;
        seen[of] = true;
        todo.push_back(of);
      }
    }
  }
  return false;
}

}  // namespace lin
