/*
 * Numbers the slots of an ancestor tree and walks them: a chart clears the level counters, fills
 * the slots from the selected person, then asks walk_slot for one slot per line.
 */
#include "charts/ancestor_slots.h"

#include <bit>
#include <cassert>

#include "db/person_record.h"
#include "state.h"

namespace lin {

int walk_slot(State& s, int g, int j) {
  assert(j >= 1 && j < (1 << g));
  const int level = std::countr_zero(static_cast<unsigned>(j));
  int& counter = s.slots.ancestor_table[level + 1];
  return (1 << (g - 1 - level)) + counter++;
}

int slot_generation(int s) {
  assert(s >= 1);
  return std::bit_width(static_cast<unsigned>(s)) - 1;
}

void clear_ancestor_table(State& s) {
  for (int i = 1; i <= kAncestorTableSize; ++i) s.slots.ancestor_table[i] = 0;
}

void fill_pedigree_slots(State& s, int g) {
  assert(g >= 0 && g <= 11);
  auto& slots = s.slots.second_ancestor_table;
  slots[1] = s.settings.selected_person;
  // 2^(g-1) rounded half away from zero: 1 for g = 0.
  const int last = g >= 1 ? 1 << (g - 1) : 1;
  // Ascending k fills each slot before its own parents are looked up; g = 11 ends at entry 2049,
  // the table's last.
  for (int k = 1; k <= last; ++k) {
    slots[2 * k] = relative_of(s.people.father, slots[k]);
    slots[2 * k + 1] = relative_of(s.people.mother, slots[k]);
  }
}

int generation_count(const State& s, int max) {
  long g = rounded_value(s.settings.generations_text);
  if (g < 0) return 0;
  if (g > max) return max;
  return static_cast<int>(g);
}

}  // namespace lin
