// The family group sheet: a couple side by side with their dates, places and
// parents, then every child of exactly that couple. The only reader of the
// place file LNACLE.DB2, whose records this header describes.
#pragma once

#include <string>

namespace lin {

struct State;

// One 20-byte record of the place file: the name of a place, printed exactly
// as stored.
struct PlaceRecord {
  std::string place_text;
};

// The place a place field names. Record numbers from 1 to 9999 are read from
// the place file (beyond its end as 20 zero bytes); any other number means no
// place recorded and gives an empty place_text.
PlaceRecord read_place_record(State& s, long number);

// Prints selected_person and the spouse recorded for them (a selected woman
// in the Wife column, her spouse in the Husband column), their dates, places
// and parents, then one four-line block per child whose father and mother
// are exactly that couple (0 matching 0), numbered in ascending individual
// number, further-marriage records skipped. Label lines are 92 characters
// (95 for a child's marriage line), dash lines 78. Returns at once when
// check_run_ready refuses; otherwise ends with wait_for_escape and a cleared
// screen.
void family_group_sheet(State& s);

}  // namespace lin
