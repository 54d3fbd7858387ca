// The indented descendants chart: every descendant the search reaches, each
// child below its parent and one eight-character column further in.
#pragma once

#include <array>
#include <string_view>

#include "db/person_tables.h"

namespace lin {

struct State;

// Deepest depth of descent_stack (ancestor_table entries 1-256).
inline constexpr int kDescentStackDepth = 256;

// The most individuals one listing reaches (further-marriage records
// included). Real family data stay far below it; data in which many
// individuals have both parents among the subject's descendants list them
// again under each parent and grow without practical end.
inline constexpr int kMaxDescendantEntries = 20000;

// The third heading line; the others are those of the ancestors chart.
inline constexpr std::string_view kDescendantsHeadingLine3 =
    "Person  Child   Child   Child   Child   Child   Child   Child   Child   "
    "Child   ";

// Every individual's children (those whose father or mother they are), in
// ascending number, so that a child search need not pass everyone else.
struct ChildLists {
  // The children of P are child[first[P]] .. child[first[P + 1] - 1].
  std::array<int, kMaxIndividuals + 2> first{};
  std::array<int, 2 * kMaxIndividuals> child{};
};

// The children of individuals 1 .. person_count, from the father and mother
// tables as they stand.
ChildLists list_children(const State& s);

// Where the search stands: the current depth of descent_stack, whose top
// (ancestor_table[depth]) is the individual whose children are sought, and
// the number the next child search starts from.
struct DescentSearch {
  int depth = 1;
  int scan_start = 1;
  ChildLists children;  // list_children of the tables being listed
};

// Lists the descendants of selected_person in pre-order under the column
// heading. One cursor serves every search: a child numbered below the cursor
// at the moment its parent is searched is not listed. When the subject is
// finished and the next record is a further-marriage record of the same name,
// that record's children follow at depth 2. The subject is copied:
// selected_person is left as it was. An individual at depth 256, or already
// standing higher on its own line of descent (only damaged data makes anyone
// their own ancestor), is listed but its children are not searched. A
// listing that would go past kMaxDescendantEntries individuals ends instead
// with one line saying it was stopped. Leaves descent_stack empty (0).
// Returns at once when check_run_ready refuses; otherwise ends with
// wait_for_escape and a cleared screen.
void descendants_chart(State& s);

// The first individual k from scan_start to person_count whose father or
// mother is the top of descent_stack; 0 when there is none.
// REQUIRES: search.children = list_children(s).
int find_next_child(const State& s, const DescentSearch& search);

}  // namespace lin
