#include "store/store_meta.h"

#include "store/store.h"
#include "store/transaction.h"

namespace lin {

std::optional<std::string> read_meta(Store& store, std::string_view key) {
  Statement& q =
      store.statement_keeping_held_rows("SELECT value FROM meta WHERE key = ?");
  q.bind(1, key);
  if (!q.step()) return std::nullopt;
  std::string value(q.text(0));
  q.reset();
  return value;
}

void write_meta(Transaction& tx, std::string_view key, std::string_view value) {
  tx.store()
      .statement_keeping_held_rows(
          "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")
      .bind(1, key)
      .bind(2, value)
      .run();
}

void erase_meta(Transaction& tx, std::string_view key) {
  tx.store().statement("DELETE FROM meta WHERE key = ?").bind(1, key).run();
}

}  // namespace lin
