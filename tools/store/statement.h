// A prepared SQLite statement owned as a value: bound, stepped and reset
// through small typed helpers, finalised when it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace lin {

class Store;

class Statement {
 public:
  Statement() = default;
  // Prepares SQL on STORE's connection, once the rows STORE holds back are
  // written (store.h). Throws StoreError when it cannot (a damaged or
  // foreign schema).
  Statement(Store& store, const char* sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, columns from 0, as SQLite numbers them. A text
  // is bound without a copy: it must outlive the step that reads it.
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, std::string_view text);
  Statement& bind_null(int index);
  // Bytes bound without a copy, as a text is.
  Statement& bind_blob(int index, const void* bytes, int size);
  // True while a row is there to read; false when done. Throws StoreError
  // on failure (the statement is then reset).
  bool step();
  // Steps a statement that yields no row.
  void run();
  // Ready to run again, with its parameters cleared.
  void reset();

  std::int64_t integer(int column) const;
  std::string_view text(int column) const;
  bool is_null(int column) const;
  std::string blob(int column) const;

 private:
  Store* store_ = nullptr;
  sqlite3_stmt* handle_ = nullptr;
};

}  // namespace lin
