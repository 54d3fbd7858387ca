// The actions of LNACLE's MAINTENANCE bar that edit the family database of
// the current folder: ADD, CHANGE, MARRIAGE, DELETE, PLACES and UNDO. Each
// saves through the editing operations, so the charts see the change at once,
// and leaves everything below the title lines blank for the bar to be shown
// again.
#pragma once

namespace lin {

struct State;

// When the database cannot be read as a sound one, writes what is wrong on
// row 25 (left standing) and returns true: the caller offers only a new
// import. False, with row 25 untouched, when it can be read.
bool show_unreadable_database(State& s);

// An empty form for a new individual. At 999 records a notice instead.
void add_screen(State& s);

// An individual chosen as SELECT chooses, then the form filled in.
void change_screen(State& s);

// An individual chosen as SELECT chooses, then the form of a further
// marriage: a new spouse, marriage date and place.
void marriage_screen(State& s);

// An individual chosen as SELECT chooses (the browser box shows who); for
// an individual of several records, whether only the record chosen or the
// individual goes; then NO/YES.
void delete_screen(State& s);

// The places in a browser; the one chosen renamed, or merged into another.
void places_screen(State& s);

// NO/YES naming the last saved change, then that change taken back.
void undo_screen(State& s);

}  // namespace lin
