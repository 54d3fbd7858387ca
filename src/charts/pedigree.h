// The sideways pedigree chart of up to 8 generations: one line per ancestor
// position, known or not, with connectors joining each pair of parents.
#pragma once

namespace lin {

struct State;

// Prints the ancestors of selected_person as a tree, the father's side above
// the subject and the mother's side below, one 32-character column per
// generation, each entry "|", a three-digit number (the slot, or with ids_on
// "Y" the individual number) and the name padded with underscores to 27;
// with dates_on not "N" a date line follows every entry. Generations: the
// generations setting, at most 8. report_width is 132 from 4 generations on.
// Leaves ancestor_table entries 1..G holding the lines of each level and
// second_ancestor_table the filled slots. Returns at once (the notice shown)
// when check_run_ready refuses; otherwise ends with wait_for_escape and a
// cleared screen.
void pedigree_chart(State& s);

}  // namespace lin
