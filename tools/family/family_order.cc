/*
 * Groups person records into individuals and moves parents ahead of their children. restore_order
 * takes the grouping from individual_of, orders whole individuals by their parent links, and
 * passes the resulting list of old record numbers to renumber_records, which rebuilds the file and
 * its references. The functions that change the model return a table from old to new record
 * number, so that a caller can follow records it holds by number; chain_renumbering joins two such
 * tables.
 */
#include "family/family_order.h"

#include <queue>

#include "console/text.h"

namespace lin {

namespace {

// Individual indexes of the parents of every individual, without repeats
// and without the individual itself.
std::vector<std::vector<int>> parents_of_individuals(
    const FamilyDatabase& db, const std::vector<int>& owner, int count) {
  std::vector<std::vector<int>> parents(count);
  const int n = static_cast<int>(db.people.size());
  for (int i = 0; i < n; ++i) {
    const PersonFields& p = db.people[i];
    for (int parent : {p.father, p.mother}) {
      if (parent < 1 || parent > n) continue;
      int of = owner[parent - 1];
      // A parent number leading back to the same individual would make them wait for themselves,
      // and restore_order could never place them.
      if (of == owner[i]) continue;
      std::vector<int>& list = parents[owner[i]];
      bool known = false;
      for (int q : list) known = known || q == of;
      if (!known) list.push_back(of);
    }
  }
  return parents;
}

}  // namespace

bool continues_previous_record(const FamilyDatabase& db, int n) {
  if (n < 2 || n > static_cast<int>(db.people.size())) return false;
  const PersonFields& record = db.people[n - 1];
  // The sequence is compared as a character, so a blank or '0' counts as a first record just as
  // '1' does. Names are trimmed because those read from a file are padded and those set in memory
  // may not be.
  return record.marriage_sequence > '1' &&
         trim_blanks(record.name) == trim_blanks(db.people[n - 2].name);
}

std::vector<int> individual_of(const FamilyDatabase& db) {
  std::vector<int> owner(db.people.size());
  // Record 1 never continues another, so this becomes 0 before it is first stored. Two records of
  // one person followed by one of another give 0, 0, 1.
  int current = -1;
  for (std::size_t i = 0; i < db.people.size(); ++i) {
    if (!continues_previous_record(db, static_cast<int>(i) + 1)) ++current;
    owner[i] = current;
  }
  return owner;
}

std::vector<int> records_of_individual(const FamilyDatabase& db, int n) {
  const int count = static_cast<int>(db.people.size());
  if (n < 1 || n > count) return {};
  // N may be any of the individual's records. Walking back ends at record 1 at the latest, and the
  // walk forward ends after the last record, since continues_previous_record is false outside 2 to
  // the record count.
  int first = n;
  while (continues_previous_record(db, first)) --first;
  std::vector<int> records{first};
  for (int k = first + 1; continues_previous_record(db, k); ++k) {
    records.push_back(k);
  }
  return records;
}

std::vector<int> renumber_records(FamilyDatabase& db,
                                  const std::vector<int>& order) {
  const int old_count = static_cast<int>(db.people.size());
  // Slot 0 and the slots of removed records stay 0. With three records, ORDER {3, 1} gives {0, 2,
  // 0, 1}. ORDER's numbers are used as indexes unchecked, so each must be an existing record,
  // listed once.
  std::vector<int> renumbered(old_count + 1, 0);
  for (std::size_t k = 0; k < order.size(); ++k)
    renumbered[order[k]] = static_cast<int>(k) + 1;
  auto moved = [&](int number) {
    return number >= 1 && number <= old_count ? renumbered[number] : 0;
  };
  // The new list is built apart because ORDER refers to positions in the old one until the last
  // record is copied.
  std::vector<PersonFields> people;
  people.reserve(order.size());
  for (int old : order) {
    PersonFields p = db.people[old - 1];
    p.number = renumbered[old];
    p.father = moved(p.father);
    p.mother = moved(p.mother);
    p.spouse = moved(p.spouse);
    people.push_back(std::move(p));
  }
  db.people = std::move(people);
  return renumbered;
}

std::vector<int> insert_record(FamilyDatabase& db, int at,
                               PersonFields fields) {
  const int old_count = static_cast<int>(db.people.size());
  std::vector<int> renumbered(old_count + 1, 0);
  // Inserting at 2 among three records gives {0, 1, 3, 4}.
  for (int k = 1; k <= old_count; ++k) renumbered[k] = k < at ? k : k + 1;
  auto moved = [&](int number) {
    return number >= 1 && number <= old_count ? renumbered[number] : 0;
  };
  // The old records are rewritten before the new one joins them; its own references already use
  // the new numbers and must not be shifted again.
  for (PersonFields& p : db.people) {
    p.number = moved(p.number);
    p.father = moved(p.father);
    p.mother = moved(p.mother);
    p.spouse = moved(p.spouse);
  }
  fields.number = at;
  db.people.insert(db.people.begin() + (at - 1), std::move(fields));
  return renumbered;
}

std::vector<int> restore_order(FamilyDatabase& db) {
  const std::vector<int> owner = individual_of(db);
  // Owner indexes rise through the file, so the last is the highest.
  const int count = owner.empty() ? 0 : owner.back() + 1;
  const std::vector<std::vector<int>> parents =
      parents_of_individuals(db, owner, count);
  // Placed from the back: an individual may go once all their children
  // have gone, and of those that may, the one latest in the file goes
  // first. In an order that holds this is always the last one left, so
  // nothing moves; a parent found after a child is pulled up to just before
  // that child.
  std::vector<int> waiting(count, 0);  // children not yet placed
  for (int i = 0; i < count; ++i)
    for (int parent : parents[i]) ++waiting[parent];
  // A max-heap of individual indexes: the top is the ready individual latest in the file.
  std::priority_queue<int> ready;
  for (int i = 0; i < count; ++i)
    if (waiting[i] == 0) ready.push(i);
  std::vector<int> backwards;
  std::vector<bool> placed(count, false);
  // With A's father C, C's father E, and B and D unrelated in the order A B C D E, the individuals
  // leave as D, B, A, C, E, which reversed is E C A B D.
  while (!ready.empty()) {
    int i = ready.top();
    ready.pop();
    backwards.push_back(i);
    placed[i] = true;
    for (int parent : parents[i])
      if (--waiting[parent] == 0) ready.push(parent);
  }
  std::vector<int> individual_order(backwards.rbegin(), backwards.rend());
  if (static_cast<int>(individual_order.size()) < count) {
    // A loop of parents: its members and those above them keep their place
    // in front.
    std::vector<int> stuck;
    for (int i = 0; i < count; ++i)
      if (!placed[i]) stuck.push_back(i);
    stuck.insert(stuck.end(), individual_order.begin(), individual_order.end());
    individual_order = std::move(stuck);
  }
  // Filled in file order, so a person's further-marriage records stay directly behind their first
  // when the individual moves.
  std::vector<std::vector<int>> records(count);
  for (std::size_t r = 0; r < owner.size(); ++r)
    records[owner[r]].push_back(static_cast<int>(r) + 1);
  std::vector<int> order;
  order.reserve(owner.size());
  for (int i : individual_order)
    order.insert(order.end(), records[i].begin(), records[i].end());
  bool same = true;
  for (std::size_t k = 0; k < order.size() && same; ++k)
    same = order[k] == static_cast<int>(k) + 1;
  // When nothing moves the model is left untouched, and each number maps to itself.
  if (same) {
    std::vector<int> identity(order.size() + 1);
    for (std::size_t k = 0; k < identity.size(); ++k)
      identity[k] = static_cast<int>(k);
    return identity;
  }
  return renumber_records(db, order);
}

std::vector<int> chain_renumbering(const std::vector<int>& first,
                                   const std::vector<int>& second) {
  // A record removed by either step ends as 0. For example, FIRST {0, 2, 1} and SECOND {0, 1, 3}
  // give {0, 3, 1}.
  std::vector<int> out(first.size(), 0);
  for (std::size_t k = 1; k < first.size(); ++k) {
    int middle = first[k];
    out[k] = middle >= 1 && middle < static_cast<int>(second.size())
                 ? second[middle]
                 : 0;
  }
  return out;
}

}  // namespace lin
