// An import that replaces the whole family, written as fast as the store
// can take it: one transaction that empties the family (clear_family) and
// takes the new one, with what only such a load may do around it. The
// store is left in its usual modes whatever happens.
#pragma once

#include <optional>

#include "store/transaction.h"

namespace lin {

class Store;

class FamilyLoad {
 public:
  // Takes STORE for writing (a kBusy StoreError as for a Transaction) and
  // empties the family. While no other connection has the store open, the
  // load runs in rollback-journal mode: a store that grows from empty is
  // then written once, where the write-ahead log would write it twice
  // (into the log, then back into the file). A program that opens the
  // store meanwhile waits, then hears that the family is busy; when one
  // has it open already, the load keeps the log and readers read on.
  // Foreign keys are checked once at the commit, not row by row.
  // REQUIRES: no transaction of STORE is open.
  explicit FamilyLoad(Store& store);
  // Rolls back unless committed.
  ~FamilyLoad();
  FamilyLoad(const FamilyLoad&) = delete;
  FamilyLoad& operator=(const FamilyLoad&) = delete;

  // The transaction to write the new family in, with write_record,
  // add_link, write_meta... The family may be read back inside it (a chart
  // view made from it): the first read that needs an index builds them.
  Transaction& transaction() { return *tx_; }

  // Whether the load runs in rollback-journal mode.
  bool alone() const { return alone_; }

  // Checks that every record, link and structure points at records that
  // are there (kInvalid otherwise, naming the table, and nothing is
  // written), builds the indexes and commits.
  void commit();

 private:
  void restore_modes();
  void check_pointers();

  Store& store_;
  bool alone_ = false;
  std::optional<Transaction> tx_;
};

}  // namespace lin
