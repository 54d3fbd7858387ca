#include "store/family_load.h"

#include <cassert>
#include <string>
#include <string_view>
#include <vector>

#include "store/held_rows.h"
#include "store/record_io.h"
#include "store/sqlite.h"
#include "store/store.h"

namespace lin {

FamilyLoad::FamilyLoad(Store& store) : store_(store) {
  assert(!store.in_transaction);
  if (store.options().read_only) {
    throw StoreError(StoreFault::kInvalid,
                     store.path() + ": opened for reading only");
  }
  sqlite3* db = store.connection();
  // Leaving the log needs the store to itself: with another connection
  // open, SQLite refuses at once (no wait) and the load keeps the log.
  sqlite3_busy_timeout(db, 0);
  try {
    Statement mode(store, "PRAGMA journal_mode = DELETE");
    alone_ = mode.step() && mode.text(0) == "delete";
  } catch (const StoreError& e) {
    if (e.fault() != StoreFault::kBusy) {
      sqlite3_busy_timeout(db, store.options().busy_timeout_ms);
      throw;
    }
  }
  sqlite3_busy_timeout(db, store.options().busy_timeout_ms);
  try {
    // A rollback journal's commit is the removal of the journal, which
    // only a sync of the folder makes sure of.
    if (alone_ && store.options().durable) {
      store.execute("PRAGMA synchronous = EXTRA");
    }
    store.execute("PRAGMA foreign_keys = OFF");
    tx_.emplace(store);
    clear_family(*tx_);
    store.hold_rows();
  } catch (...) {
    tx_.reset();
    restore_modes();
    throw;
  }
}

FamilyLoad::~FamilyLoad() {
  if (!tx_) return;
  tx_.reset();
  restore_modes();
}

void FamilyLoad::restore_modes() {
  sqlite3* db = store_.connection();
  sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
  if (!alone_) return;
  sqlite3_exec(db,
               store_.options().durable ? "PRAGMA synchronous = FULL"
                                        : "PRAGMA synchronous = OFF",
               nullptr, nullptr, nullptr);
  // A program that has opened the store since may hold it past the busy
  // timeout; the store then stays in rollback mode until the next program
  // opens it, which puts the log back. Either mode is safe.
  sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
}

void FamilyLoad::commit() {
  assert(tx_);
  store_.write_held_rows_for_commit();
  // The indexes first: the pointers are then read from them, narrower than
  // the tables.
  store_.need_indexes();
  check_pointers();
  tx_->commit();
  tx_.reset();
  restore_modes();
}

void FamilyLoad::check_pointers() {
  // The pointers the writers were given, each to a record that must be
  // there: every record id is read once into a table of bits, then every
  // pointer from the index that holds it, where a lookup of each in the
  // record table would cost several times as much. The record column of
  // every structure is the store's own (the record it was written with,
  // and removed with it), so it needs no check.
  std::vector<bool> present;
  {
    Statement ids(store_, "SELECT id FROM record ORDER BY id");
    while (ids.step()) {
      const RecordId id = ids.integer(0);
      if (id < 0) continue;
      if (static_cast<std::size_t>(id) >= present.size()) {
        present.resize(static_cast<std::size_t>(id) * 2 + 1024);
      }
      present[static_cast<std::size_t>(id)] = true;
    }
  }
  auto there = [&present](RecordId id) {
    return id >= 0 && static_cast<std::size_t>(id) < present.size() &&
           present[static_cast<std::size_t>(id)];
  };
  static constexpr struct {
    const char* table;
    const char* sql;
  } kPointers[] = {
      {"citation", "SELECT source FROM citation WHERE source IS NOT NULL"},
      {"note_link", "SELECT note FROM note_link WHERE note IS NOT NULL"},
      {"media_link", "SELECT media FROM media_link WHERE media IS NOT NULL"},
      {"repository_link",
       "SELECT repository FROM repository_link WHERE repository IS NOT NULL"},
      {"link", "SELECT family, person FROM link"},
  };
  for (const auto& pointer : kPointers) {
    Statement q(store_, pointer.sql);
    while (q.step()) {
      const bool both = std::string_view(pointer.table) == "link";
      if (!there(q.integer(0)) || (both && !there(q.integer(1)))) {
        throw StoreError(StoreFault::kInvalid,
                         store_.path() + ": the family points at records " +
                             "that are not there (from the " + pointer.table +
                             " table)");
      }
    }
  }
}

}  // namespace lin
