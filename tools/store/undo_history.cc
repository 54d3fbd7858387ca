#include "store/undo_history.h"

#include "store/sqlite.h"
#include "store/store.h"
#include "store/transaction.h"

namespace lin {

namespace {

// How the taking back of a change meets the store. A row to delete that is
// already gone is what the change wanted; anything else means the family
// is no longer as the change left it.
int on_conflict(void* conflicts, int kind, sqlite3_changeset_iter* change) {
  if (kind == SQLITE_CHANGESET_NOTFOUND) {
    const char* table = nullptr;
    int columns = 0, op = 0, indirect = 0;
    sqlite3changeset_op(change, &table, &columns, &op, &indirect);
    if (op == SQLITE_DELETE) return SQLITE_CHANGESET_OMIT;
  }
  ++*static_cast<int*>(conflicts);
  return SQLITE_CHANGESET_ABORT;
}

}  // namespace

std::vector<UndoEntry> undo_history(Store& store) {
  std::vector<UndoEntry> entries;
  Statement& q = store.statement("SELECT id, name FROM undo ORDER BY id DESC");
  while (q.step()) entries.push_back({q.integer(0), std::string(q.text(1))});
  return entries;
}

void record_undo_entry(Transaction& tx, const std::string& name,
                       const void* bytes, int size) {
  Store& store = tx.store();
  Statement& insert =
      store.statement("INSERT INTO undo (name, changeset) VALUES (?, ?)");
  insert.bind(1, name);
  insert.bind_blob(2, bytes, size);
  insert.run();
  store
      .statement(
          "DELETE FROM undo WHERE id NOT IN "
          "(SELECT id FROM undo ORDER BY id DESC LIMIT ?)")
      .bind(1, std::int64_t{kUndoDepth})
      .run();
}

void forget_undo_history(Transaction& tx) {
  tx.store().statement("DELETE FROM undo").run();
}

std::string undo_last_change(Store& store) {
  Transaction tx(store);
  std::string name = undo_last_change(tx);
  if (!name.empty()) tx.commit();
  return name;
}

std::string undo_last_change(Transaction& tx) {
  Store& store = tx.store();
  Statement& q = store.statement(
      "SELECT id, name, changeset FROM undo ORDER BY id DESC LIMIT 1");
  if (!q.step()) return "";
  const std::int64_t id = q.integer(0);
  const std::string name(q.text(1));
  const std::string changes = q.blob(2);
  q.reset();

  int size = 0;
  void* inverse = nullptr;
  int rc = sqlite3changeset_invert(static_cast<int>(changes.size()),
                                   changes.data(), &size, &inverse);
  if (rc != SQLITE_OK) {
    sqlite3_free(inverse);
    throw StoreError(StoreFault::kDamaged,
                     store.path() + ": damaged undo entry \"" + name + "\"");
  }
  int conflicts = 0;
  rc = sqlite3changeset_apply(store.connection(), size, inverse, nullptr,
                              on_conflict, &conflicts);
  sqlite3_free(inverse);
  if (conflicts > 0 || (rc & 0xff) == SQLITE_ABORT) {
    throw StoreError(StoreFault::kStale,
                     store.path() + ": \"" + name +
                         "\" cannot be taken back: the family was changed "
                         "since by other means");
  }
  if (rc != SQLITE_OK) throw store.error(rc);
  store.statement("DELETE FROM undo WHERE id = ?").bind(1, id).run();
  return name;
}

}  // namespace lin
