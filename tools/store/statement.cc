#include "store/statement.h"

#include <utility>

#include "store/sqlite.h"
#include "store/store.h"

namespace lin {

Statement::Statement(Store& store, const char* sql) : store_(&store) {
  store.write_held_rows();
  int rc = sqlite3_prepare_v3(store.connection(), sql, -1,
                              SQLITE_PREPARE_PERSISTENT, &handle_, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_finalize(handle_);
    handle_ = nullptr;
    // A table or column missing from a file that passed the header checks:
    // not a sound store.
    if ((rc & 0xff) == SQLITE_ERROR) {
      throw StoreError(
          StoreFault::kDamaged,
          store.path() + ": damaged: " + sqlite3_errmsg(store.connection()));
    }
    throw store.error(rc);
  }
}

Statement::~Statement() { sqlite3_finalize(handle_); }

Statement::Statement(Statement&& other) noexcept
    : store_(other.store_), handle_(std::exchange(other.handle_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(handle_);
    store_ = other.store_;
    handle_ = std::exchange(other.handle_, nullptr);
  }
  return *this;
}

Statement& Statement::bind(int index, std::int64_t value) {
  sqlite3_bind_int64(handle_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
  // Never a null pointer: SQLite would bind NULL for an empty text.
  sqlite3_bind_text(handle_, index, text.empty() ? "" : text.data(),
                    static_cast<int>(text.size()), SQLITE_STATIC);
  return *this;
}

Statement& Statement::bind_blob(int index, const void* bytes, int size) {
  sqlite3_bind_blob(handle_, index, bytes, size, SQLITE_STATIC);
  return *this;
}

Statement& Statement::bind_null(int index) {
  sqlite3_bind_null(handle_, index);
  return *this;
}

bool Statement::step() {
  int rc = sqlite3_step(handle_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  StoreError e = store_->error(rc);
  sqlite3_reset(handle_);
  throw e;
}

void Statement::run() {
  while (step()) {
  }
  sqlite3_reset(handle_);
}

void Statement::reset() {
  sqlite3_reset(handle_);
  sqlite3_clear_bindings(handle_);
}

std::int64_t Statement::integer(int column) const {
  return sqlite3_column_int64(handle_, column);
}

std::string_view Statement::text(int column) const {
  const unsigned char* p = sqlite3_column_text(handle_, column);
  if (p == nullptr) return {};
  return {reinterpret_cast<const char*>(p),
          static_cast<std::size_t>(sqlite3_column_bytes(handle_, column))};
}

std::string Statement::blob(int column) const {
  const void* p = sqlite3_column_blob(handle_, column);
  if (p == nullptr) return {};
  return {static_cast<const char*>(p),
          static_cast<std::size_t>(sqlite3_column_bytes(handle_, column))};
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(handle_, column) == SQLITE_NULL;
}

}  // namespace lin
