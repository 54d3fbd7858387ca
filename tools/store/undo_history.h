// The undo history of the store: each named transaction's changes as an
// SQLite changeset, the newest kUndoDepth of them, taken back newest first,
// each in one transaction.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lin {

class Store;
class Transaction;

// Changes that can be taken back.
inline constexpr int kUndoDepth = 20;

struct UndoEntry {
  std::int64_t id = 0;
  std::string name;  // "Added Ash, John"
};

// The changes that can be taken back, newest first.
std::vector<UndoEntry> undo_history(Store& store);

// Takes back the newest change in a transaction of its own and removes it
// from the history. Returns its name, or "" when there is none. Throws
// StoreError kStale (taking back nothing) when the family was changed
// since by a write that kept no undo entry, so the change no longer
// applies to it as it is.
std::string undo_last_change(Store& store);
// The same inside TX, which its caller commits: for a writer that writes
// more in the same transaction (the chart view the undo changes).
std::string undo_last_change(Transaction& tx);

// Empties the history, inside TX: for a write that replaces what the
// entries would take back (an import).
void forget_undo_history(Transaction& tx);

// Stores the changeset of BYTES under NAME and drops entries beyond
// kUndoDepth. For Transaction::commit.
void record_undo_entry(Transaction& tx, const std::string& name,
                       const void* bytes, int size);

}  // namespace lin
