// How two individuals are related: a common ancestor within six generations,
// or a link through the spouse of either.
#pragma once

namespace lin {

struct State;

// The RELATIONS report for selected_person (the first individual) and
// second_person. After check_run_ready, shows the select-first notice when
// there is no second individual and "Same Individual for 1st and 2nd SELECT
// ... " when both are one individual, writing nothing else. Otherwise fills
// slots 1-127 of ancestor_table (after clearing it) and of
// second_ancestor_table (slots above 127 keep what they held), takes the
// first individual number of the first table found in the second, else a
// link through the spouses of either, and emits the two relation lines and
// a " " line, or the not-related line and a " " line; then waits for Esc and
// clears the screen. Sets relation_words from the last naming.
//
// All records of one individual count as that individual: a further-marriage
// record stands for the record it follows (the individual's first record),
// ancestors are followed from the first record, and the spouses of every
// record of the individual take part in the in-law searches.
void relationship_search(State& s);

// What both RELATIONS reports do first: after check_run_ready, the
// select-first notice or the same-individual notice as above, returning
// false; else the 80-column "RELATIONSHIPS to " report is started and the
// answer is true.
bool start_relationship_report(State& s);

// The first record of the individual that record N belongs to: a
// further-marriage record directly after a record of the same name stands
// for that earlier record. 0 (and a number outside 0..999) gives 0.
int first_record(State& s, int n);

// True when record N is a further-marriage record of the individual of record
// N - 1: marked as a further marriage and under the same name.
// REQUIRES: 0 <= n <= 999.
bool is_further_record_of_previous(State& s, int n);

}  // namespace lin
