// The ancestor-slot tables shared by the pedigree, ancestors and descendants
// charts and the relationship search. Slot 1 is an individual; slots 2k and
// 2k + 1 are the father and mother of the individual in slot k.
#pragma once

#include <array>

namespace lin {

struct State;

inline constexpr int kAncestorTableSize = 256;
inline constexpr int kSecondAncestorTableSize = 2049;

struct AncestorSlots {
  std::array<int, kAncestorTableSize + 1> ancestor_table{};
  std::array<int, kSecondAncestorTableSize + 1> second_ancestor_table{};
};

// Sets entries 1-256 of ancestor_table to 0; entry 0 is left alone.
void clear_ancestor_table(State& s);

// second_ancestor_table[1] = selected_person; then for k = 1 .. 2^(G-1)
// (rounded), entry 2k = father of entry k and entry 2k + 1 = mother. Writes
// entries 1 .. 2^G + 1 (1 .. 3 for G = 0); entries beyond keep what they
// held.
// REQUIRES: 0 <= g <= 11.
void fill_pedigree_slots(State& s, int g);

// The slot shown on line J (from 1) of a chart of G generations: line J's
// level is its count of trailing zero bits, and each level takes its slots in
// order, counted in ancestor_table[level + 1]; so lines 1 .. 2^G - 1 walk the
// slot tree in order, father's side first. Advances that level's counter.
// REQUIRES: 1 <= j < 2^g, clear_ancestor_table before line 1.
int walk_slot(State& s, int g, int j);

// The generations between slot S and slot 1: floor(log2 s). REQUIRES: s >= 1.
int slot_generation(int s);

// The generations setting as a chart's generation count: the numeric value of
// generations_text rounded half away from zero, at most MAX, at least 0.
int generation_count(const State& s, int max);

}  // namespace lin
