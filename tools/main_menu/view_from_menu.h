// MAINTENANCE's VIEW: the chart view moved around another individual of
// the family store; and the view settled when LNACLE starts.
#pragma once

namespace lin {

struct State;

// Asks on rows 3 and 4 for the individual to stand the view around (an
// identifier, a view record's number or a part of a name, found over the
// whole store, case and accents ignored), rebuilds the view around them
// and shows from row 7 where it now stands, until Esc. A text that several
// people's names contain shows the list of them (identifier, name, dates)
// instead, and nothing changes; so do a folder without a store and a view
// changed by another program, with what is wrong. A folder of chart files
// alone gets its store from them first. Esc or an empty entry does
// nothing. Leaves rows 6-25 blank.
void view_from_menu(State& s);

// When the folder has a store: a view left stale by an interrupted save is
// rebuilt, and a view changed by another program kept, each said in a
// row-25 notice; otherwise nothing is shown.
void settle_view_at_start(State& s);

}  // namespace lin
