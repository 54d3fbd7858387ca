#include "store/view_map.h"

#include "store/store.h"
#include "store/transaction.h"

namespace lin {

void write_view_map(Transaction& tx, const std::vector<RecordId>& people) {
  Store& store = tx.store();
  store.statement("DELETE FROM view_record").run();
  Statement& insert =
      store.statement("INSERT INTO view_record (record, person) VALUES (?, ?)");
  for (std::size_t k = 0; k < people.size(); ++k) {
    if (people[k] == 0) continue;
    insert.bind(1, static_cast<std::int64_t>(k + 1)).bind(2, people[k]).run();
  }
}

RecordId person_of_view_record(Store& store, int record) {
  Statement& q = store.statement(
      "SELECT v.person FROM view_record v JOIN record r ON r.id = v.person "
      "WHERE v.record = ? AND r.kind = 1");
  q.bind(1, std::int64_t{record});
  const RecordId person = q.step() ? q.integer(0) : 0;
  q.reset();
  return person;
}

std::vector<int> view_records_of(Store& store, RecordId person) {
  // At most 999 rows: read without an index of its own.
  Statement& q = store.statement(
      "SELECT record FROM view_record WHERE person = ? ORDER BY record");
  q.bind(1, person);
  std::vector<int> records;
  while (q.step()) records.push_back(static_cast<int>(q.integer(0)));
  return records;
}

ViewMap read_view_map(Store& store, int records) {
  ViewMap map;
  map.people.assign(static_cast<std::size_t>(records), 0);
  map.xrefs.assign(static_cast<std::size_t>(records), "");
  Statement& q = store.statement(
      "SELECT v.record, v.person, r.xref FROM view_record v "
      "JOIN record r ON r.id = v.person WHERE r.kind = 1");
  while (q.step()) {
    const std::int64_t n = q.integer(0);
    if (n < 1 || n > records) continue;
    map.people[n - 1] = q.integer(1);
    map.xrefs[n - 1] = std::string(q.text(2));
  }
  return map;
}

}  // namespace lin
