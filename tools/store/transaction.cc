#include "store/transaction.h"

#include <cassert>

#include "store/schema.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/undo_history.h"

namespace lin {

namespace {

constexpr char kRevisionKey[] = "revision";

}  // namespace

Transaction::Transaction(Store& store, std::string undo_name)
    : store_(store), undo_name_(std::move(undo_name)) {
  assert(!store.in_transaction);
  if (store.options().read_only) {
    throw StoreError(StoreFault::kInvalid,
                     store.path() + ": opened for reading only");
  }
  store.execute("BEGIN IMMEDIATE");
  open_ = true;
  store.in_transaction = true;
  if (undo_name_.empty()) return;
  sqlite3* db = store.connection();
  if (sqlite3session_create(db, "main", &session_) != SQLITE_OK) {
    rollback_quietly();
    throw store.error(SQLITE_NOMEM);
  }
  for (const char* table : kFamilyTables) {
    if (sqlite3session_attach(session_, table) != SQLITE_OK) {
      rollback_quietly();
      throw store.error(SQLITE_ERROR);
    }
  }
}

Transaction::~Transaction() { rollback_quietly(); }

void Transaction::rollback_quietly() {
  if (open_) {
    store_.stop_holding_rows();
    store_.forget_deferred_indexes();
  }
  if (session_ != nullptr) {
    sqlite3session_delete(session_);
    session_ = nullptr;
  }
  if (open_) {
    sqlite3_exec(store_.connection(), "ROLLBACK", nullptr, nullptr, nullptr);
    open_ = false;
    store_.in_transaction = false;
  }
}

std::int64_t Transaction::revision() {
  if (revision_ == 0) {
    revision_ = std::stoll(read_meta(store_, kRevisionKey).value_or("0")) + 1;
    write_meta(*this, kRevisionKey, std::to_string(revision_));
  }
  return revision_;
}

void Transaction::commit() {
  assert(open_);
  store_.write_held_rows_for_commit();
  store_.stop_holding_rows();
  store_.need_indexes();
  if (session_ != nullptr) {
    int size = 0;
    void* bytes = nullptr;
    int rc = sqlite3session_changeset(session_, &size, &bytes);
    sqlite3session_delete(session_);
    session_ = nullptr;
    if (rc != SQLITE_OK) {
      sqlite3_free(bytes);
      throw store_.error(rc);
    }
    try {
      if (size > 0) record_undo_entry(*this, undo_name_, bytes, size);
    } catch (...) {
      sqlite3_free(bytes);
      throw;
    }
    sqlite3_free(bytes);
  }
  store_.execute("COMMIT");
  open_ = false;
  store_.in_transaction = false;
}

ReadTransaction::ReadTransaction(Store& store) : store_(store) {
  if (store.in_transaction) return;
  store.execute("BEGIN");
  own_ = true;
  store.in_transaction = true;
}

ReadTransaction::~ReadTransaction() {
  if (!own_) return;
  sqlite3_exec(store_.connection(), "COMMIT", nullptr, nullptr, nullptr);
  store_.in_transaction = false;
}

}  // namespace lin
