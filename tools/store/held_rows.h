// Rows of a family load held back and written many at a time: the
// structures inside records and the links, copied as they are written and
// inserted a few thousand per statement through a virtual table over
// them, which spares each row its own statement, its binding of every
// column and its own cursors. Only a FamilyLoad holds rows; the Store
// writes them out before any other statement, so every read sees them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "store/store_records.h"

struct sqlite3;

namespace lin {

class Store;

// A line of an unknown structure with what its row repeats of the
// structure.
struct HeldExtraLine {
  RecordId record = 0;
  int sid = 0, line = 0, parent = 0, position = 0;
  std::string under;
  ExtraLine text;
};

template <typename T>
struct Held {
  RecordId record = 0;
  T row;
};

struct HeldRows {
  std::vector<Held<Name>> names;
  std::vector<Held<Event>> events;
  std::vector<Held<Citation>> citations;
  std::vector<Held<NoteLink>> notes;
  std::vector<Held<MediaLink>> media;
  std::vector<Held<RepositoryLink>> repositories;
  std::vector<HeldExtraLine> extra_lines;
  std::vector<Link> links;

  std::size_t size() const;
  void clear();
  // Empties the rows and gives back their memory (the vectors stay where
  // they are: the virtual tables point at them).
  void release();
};

// How many held rows make a write of them.
inline constexpr std::size_t kHeldRowsPerWrite = 4096;

// Registers, on DB, the virtual tables that read ROWS.
// REQUIRES: ROWS outlives DB's use of them.
void register_held_row_tables(sqlite3* db, HeldRows& rows);

// Inserts every held row into its table, in the order held, and empties
// ROWS. Throws StoreError (ROWS emptied all the same: the transaction is
// to be rolled back).
void write_held_rows(Store& store, HeldRows& rows);

}  // namespace lin
