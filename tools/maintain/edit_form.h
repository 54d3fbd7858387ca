// The form of one individual for ADD, CHANGE and MARRIAGE: every field of
// the record with its label, edited in place, checked as it is left, and
// saved through the editing operations after a NO/YES question.
#pragma once

#include "family/family_database.h"

namespace lin {

struct State;

enum class FormPurpose {
  kAdd,       // an empty form for a new individual
  kChange,    // record N's fields, each one open
  kMarriage,  // a further marriage of record N's individual: spouse and
              // marriage only, the rest shown as it stands
};

// Clears rows 6-25 and runs the form until it is saved or abandoned. Up and
// Down (and Enter) move between the fields; Enter on the last field or F2
// saves after a NO/YES question; Esc asks whether to abandon, and leaving
// writes nothing. A field is checked as it is left: a date the editor cannot
// read or a sex other than M, F or blank gets a row-25 notice and the field
// stays open; a father, mother or spouse is looked up by name in the
// individual browser, taken by number, or cleared; a place is matched to the
// places recorded, the candidates shown in the place browser. After a save
// row 7 shows the individual's new number and a notice says what was done.
// The form is filled from SEEN (the database the screen read when it
// opened), else from one read of its own (read_current_family; a database
// that cannot be read gets a notice and no form), and saved only onto
// that, which the save's database then replaces: when another program
// has changed the record, or a person or place the form names, the save is
// refused with a row-25 notice and the form reopens on the individual as
// they now are (ADD keeps what was typed, with the people and places found
// again); when the individual is gone the form ends. Returns the
// individual's number after the save, 0 when abandoned or ended. Leaves
// everything below the title lines blank.
// REQUIRES: the person tables are loaded from the same files (with SEEN,
// from the same read); N is a record of them unless PURPOSE is kAdd.
int run_edit_form(State& s, FormPurpose purpose, int n = 0,
                  const FamilyDatabase* seen = nullptr);

}  // namespace lin
