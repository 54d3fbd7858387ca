// One write of the store, all or nothing: taken for writing at once (BEGIN
// IMMEDIATE, so two writers never both read and then both write), committed
// when told, rolled back when it goes without a commit. A named transaction
// also records its changes in the undo history.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

struct sqlite3_session;

namespace lin {

class Store;

class Transaction {
 public:
  // Takes STORE for writing, waiting up to its busy timeout for another
  // writer (then a kBusy StoreError). UNDO_NAME non-empty ("Added Ash,
  // John"): commit() keeps what changed as the newest undo entry under that
  // name. Empty: nothing is recorded (an import, the view's stamp).
  // REQUIRES: no other transaction of STORE is open.
  explicit Transaction(Store& store, std::string undo_name = "");
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  Store& store() const { return store_; }
  // Whether commit() keeps an undo entry of what changed.
  bool records_undo() const { return !undo_name_.empty(); }
  // Renames the undo entry commit() keeps: for a change whose name is known
  // only once it is made ("Added Ash, John, I42").
  // REQUIRES: records_undo() and NAME non-empty.
  void name_undo(std::string name) { undo_name_ = std::move(name); }

  // The revision every record written in this transaction gets: one more
  // than the last one given out in the store, never given again, so a
  // revision read earlier and still there means the record is unchanged.
  std::int64_t revision();

  // Makes the changes (and their undo entry) permanent, building first any
  // indexes that clear_family deferred. Throws StoreError when it cannot (a
  // record pointing at one that is not there, a full disk): nothing is then
  // written.
  void commit();

 private:
  void rollback_quietly();

  Store& store_;
  std::string undo_name_;
  sqlite3_session* session_ = nullptr;
  std::int64_t revision_ = 0;
  bool open_ = false;
};

// A read of the store that sees one state throughout: every read made while
// it lives sees the family as one commit left it, never part of a save made
// meanwhile. Reads outside one each see a state of their own. It also
// spares each read the taking of the file's read lock.
class ReadTransaction {
 public:
  // Nothing is done when STORE is already in a transaction.
  explicit ReadTransaction(Store& store);
  ~ReadTransaction();
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  Store& store_;
  bool own_ = false;
};

}  // namespace lin
