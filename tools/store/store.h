// The family store: one SQLite database, LNACLE.TREE in the database folder,
// that holds the whole family. A Store is the open connection: it checks
// that the file is a store of a schema it reads, keeps the prepared
// statements, and turns every SQLite failure into a one-line StoreError.
// Writes go through a Transaction (transaction.h); the records, links,
// undo history and metadata have their own headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "db/database_files.h"
#include "store/statement.h"
#include "store/store_error.h"

struct sqlite3;

namespace lin {

struct HeldRows;

// The store's file in the current folder (database_files.h names it).
inline constexpr const char* kStoreFileName = kFamilyStoreFileName;
// PRAGMA application_id of every family store: "LNAC".
inline constexpr std::int32_t kStoreApplicationId = 0x4C4E4143;
// PRAGMA user_version of the schema this program writes; it reads this one
// and every older one it can upgrade.
inline constexpr int kStoreSchemaVersion = 3;

// FOLDER/LNACLE.TREE, or LNACLE.TREE alone for "" and ".".
std::string store_path(const std::string& folder);

struct StoreOptions {
  // Make a new, empty store when there is none (or an empty file).
  // Otherwise a missing store is a kMissing StoreError.
  bool create = true;
  // Open for reading only: no write, no schema upgrade, no new file.
  bool read_only = false;
  // How long a writer waits for another writer to finish before the family
  // is reported busy.
  int busy_timeout_ms = 2000;
  // Read the file's pages through a memory map rather than copying each
  // into the cache: for a reader that visits many scattered records once,
  // such as a drawn chart of a thousand ancestors in a process of its own.
  // Safe because no writer of a store ever shrinks the file.
  bool map_file = false;
  // Sync the file at every commit. Off only for measuring what a save costs
  // besides the disk: a kill still leaves the old or the new state.
  bool durable = true;
};

class Store {
 public:
  // Opens (or creates) the store at PATH. Refuses with a StoreError, having
  // written nothing, a file that is not a regular file, not an SQLite
  // database or damaged (kDamaged), an SQLite database of another program
  // (kForeign), or a store of a newer schema (kNewer).
  explicit Store(const std::string& path, const StoreOptions& options = {});
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& path() const { return path_; }
  const StoreOptions& options() const { return options_; }
  sqlite3* connection() const { return db_; }

  // The statement for SQL, prepared once and kept for the life of the
  // store, reset and ready, once any held rows are written (below). SQL
  // must be a string that lives as long (a literal): it is kept by its
  // address.
  Statement& statement(const char* sql);
  // The row id of the last row this connection inserted.
  std::int64_t last_insert_id() const;
  // Runs SQL, which may hold several statements and yields no rows, once
  // any held rows are written.
  void execute(const char* sql);

  // A StoreError for the connection's last failure CODE, naming the file:
  // kBusy (with the program that holds the family, when it can be found),
  // kDamaged, kFailed.
  StoreError error(int code) const;

  // Set by Transaction while one is open.
  bool in_transaction = false;

  // Inside a FamilyLoad the structures and links written are held back
  // (held_rows()) and written many at a time: when enough are held, before
  // any other statement is made, prepared through statement() or run
  // through execute(), and at the commit. A rollback drops them. SQL run on
  // connection() directly inside a load calls write_held_rows() first.
  void hold_rows() { holding_rows_ = true; }
  // Stops holding, dropping any rows still held (a commit has written
  // them).
  void stop_holding_rows();
  // The rows held, or nullptr when the store holds none back.
  HeldRows* held_rows() { return holding_rows_ ? held_.get() : nullptr; }
  void write_held_rows() {
    if (holding_rows_ && !writing_held_rows_) write_out_held_rows();
  }
  // write_held_rows(), for a commit: kFailed when a write of them failed
  // earlier in the open transaction, whose rows are then lost, so that the
  // transaction may only be rolled back.
  void write_held_rows_for_commit();
  // As statement(), but leaving held rows held: for SQL that touches only
  // the record and meta tables, which no rows are held for.
  Statement& statement_keeping_held_rows(const char* sql);

  // Resets every kept statement, so that none holds a table open (as a
  // table's dropping needs).
  void reset_statements();

  // Inside a transaction that has just made the family's tables anew and
  // empty (clear_family): marks the indexes beyond the tables' keys as not
  // built yet, so that a bulk write grows only the tables. need_indexes()
  // builds them; Transaction::commit() does when no read needed them before.
  // A rollback forgets the mark with the tables it made.
  void defer_indexes() { indexes_deferred_ = true; }
  void forget_deferred_indexes() { indexes_deferred_ = false; }
  bool indexes_deferred() const { return indexes_deferred_; }
  // Builds the deferred indexes, if any: every read that finds by name, by
  // what points at a record or by a link's end calls it first, so that it
  // never searches a whole table in their place.
  void need_indexes() {
    if (indexes_deferred_) build_indexes();
  }

 private:
  void open_checked();
  void finish_cut_write();
  void create_schema();
  void upgrade_schema(int from);
  void build_indexes();
  void write_out_held_rows();

  std::string path_;
  StoreOptions options_;
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, std::unique_ptr<Statement>> statements_;
  bool indexes_deferred_ = false;
  std::unique_ptr<HeldRows> held_;
  bool holding_rows_ = false, writing_held_rows_ = false;
  bool held_rows_lost_ = false;
};

// The program (and its process number) that holds the write lock of the
// store at PATH, as "lineacle-edit (process 412)", or "" when none can be
// named (none, or this very process).
std::string store_lock_holder(const std::string& path);

}  // namespace lin
