// A chart view changed by another program (an older editor, a copy put
// back) taken into the family store: the changes of the records' own
// fields (name, sex, birth and death with their places) applied to the
// people the view's record map says the records stand for. Only what can
// be taken soundly is: when records were added, removed or renumbered, or
// parents and marriages changed, nothing is taken and the plan says why, so
// that no one is removed or relinked on a guess.
#pragma once

#include <string>
#include <vector>

#include "family/family_database.h"
#include "store/store_records.h"

namespace lin {

class Store;

struct ViewTakePlan {
  // One line (UTF-8) for each person changed: "I12 Ash, John: born 1860,
  // now 1861".
  std::vector<std::string> changes;
  // Why nothing can be taken, one line each; empty when it can.
  std::vector<std::string> refusals;

  // What apply_view_take writes.
  struct Update {
    RecordId person = 0;
    PersonFields fields;  // the changed record's
    bool name = false, sex = false, birth_date = false, birth_place = false,
         death_date = false, death_place = false;
  };
  std::vector<Update> updates;
  FamilyDatabase files;  // the pair as read
};

// What taking the pair of the current folder into STORE would do.
// REQUIRES: the pair is not the view STORE last wrote (ViewState
// kChangedElsewhere).
ViewTakePlan plan_view_take(Store& store);

// Applies PLAN (which has no refusals) in one transaction of STORE, with an
// undo entry, and makes the pair as it is the store's view: its
// fingerprint the stamp.
void apply_view_take(Store& store, const ViewTakePlan& plan);

}  // namespace lin
