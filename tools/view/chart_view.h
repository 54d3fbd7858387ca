// The chart view: LNACLE.DB1 and LNACLE.DB2 written from the family store,
// the at most 999 records around a root chosen, ordered and shortened by
// the importer's rules, with the view's record map, root and stamp written
// in the same store transaction. And the view's state when a program opens
// the folder: current, stale (a kill between the view's commit and the
// store's left a view the store does not stand behind: rebuilt), or
// changed by another program (never overwritten).
#pragma once

#include <string>
#include <vector>

#include "view/store_model.h"
#include "gedcom/kinship_select.h"
#include "gedcom/record_builder.h"
#include "store/store_records.h"

namespace lin {

class Store;
class Transaction;

struct ChartView {
  BuiltDatabase built;
  Selection selection;
  std::vector<RecordId> record_people;  // record n stands for [n - 1]
  RecordId root = 0;
  std::string root_xref;  // "I12"
};

// The view of MODEL around ROOT, an index of model.model.individuals.
ChartView chart_view_of(const StoreModel& model, int root);

// The individual a view of MODEL stands around when none is asked for: the
// root it stood around (the store's view_root, WANTED), while that
// individual is there; else the importer's choice: the first when all fit,
// else the one whose direct line is largest. -1 for a store without
// individuals.
int default_view_root(const StoreModel& model, const std::string& wanted);

// The view of STORE around ROOT (a record id of an individual; 0, or one
// that is not there, for default_view_root), exactly as chart_view_of
// makes it from the whole store's model. In a large family it reads only
// the individuals the choice of the view reads, and the details of those
// it takes.
ChartView chart_view_around(Store& store, RecordId root);

// Writes VIEW inside TX: its record map, root and stamp, then the pending
// stamp (kViewPendingFileName), then the pair through its one commit. The
// caller commits TX and then calls finish_view_write. Throws FatalError or
// StoreError when nothing of the view was written; answers a one-line
// warning when the pair was saved but its save could not be finished.
std::string write_chart_view(Transaction& tx, const ChartView& view);
// Removes the pending stamp once the store's transaction has committed.
void finish_view_write();

// Builds the view around ROOT (a store record id of an individual; 0 for
// default_view_root) and writes it in one transaction of STORE. The view
// written, and any warning of its save in WARNING.
ChartView rebuild_chart_view(Store& store, RecordId root,
                             std::string* warning = nullptr);

enum class ViewState {
  kCurrent,           // the pair is the view the store last wrote
  kNoView,            // no pair, or an empty one: the store has never written
  kStale,             // written by the store, which then did not commit
  kChangedElsewhere,  // another program's: the store does not know it
};

// The state of the view in the current folder against STORE's stamp, once
// an interrupted save of the pair is finished or undone.
ViewState chart_view_state(Store& store);

struct SettledView {
  ViewState state = ViewState::kCurrent;
  // One line to show: the stale view rebuilt, or the changed view kept
  // and what to do; "" when there is nothing to say.
  std::string message;
};

// What every program of the package that opens a folder with a store does
// first: a stale view is rebuilt from the store around its root; a view
// changed by another program is left as it is, and the message names the
// command that takes it into the store. A store without a view stamp
// (none written yet) is left to its writer.
SettledView settle_chart_view(Store& store);

// The line a writer gives when the view was changed by another program.
std::string changed_view_message();

}  // namespace lin
