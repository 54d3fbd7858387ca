#include "store/structure_rows.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "store/store.h"
#include "store/transaction.h"

namespace lin {

namespace {

// Every (sid, parent) of record ID, over all the structure tables.
constexpr char kStructuresOf[] =
    "SELECT sid, parent FROM name WHERE record = ?1 UNION ALL "
    "SELECT sid, parent FROM event WHERE record = ?1 UNION ALL "
    "SELECT sid, parent FROM citation WHERE record = ?1 UNION ALL "
    "SELECT sid, parent FROM note_link WHERE record = ?1 UNION ALL "
    "SELECT sid, parent FROM media_link WHERE record = ?1 UNION ALL "
    "SELECT sid, parent FROM repository_link WHERE record = ?1 UNION ALL "
    "SELECT DISTINCT sid, parent FROM extra_line WHERE record = ?1";

}  // namespace

void take_link(const Statement& q, Link& link) {
  link.family = q.integer(0);
  link.family_sid = static_cast<int>(q.integer(1));
  link.id = link_id(link.family, link.family_sid);
  link.family_position = static_cast<int>(q.integer(2));
  link.person = q.integer(3);
  link.role = static_cast<LinkRole>(q.integer(4));
  link.pedigree = std::string(q.text(5));
  link.person_sid = static_cast<int>(q.integer(6));
  link.person_position = static_cast<int>(q.integer(7));
  const std::int64_t stated = q.integer(8);
  link.in_family = (stated & 1) != 0;
  link.in_person = (stated & 2) != 0;
}

void put_in_family_order(std::span<Link> links) {
  std::stable_sort(links.begin(), links.end(),
                   [](const Link& a, const Link& b) {
                     return a.family_position < b.family_position;
                   });
}

int highest_sid(Store& store, RecordId id) {
  store.need_indexes();
  Statement& q = store.statement(
      "SELECT max(m) FROM ("
      "SELECT max(sid) AS m FROM name WHERE record = ?1 UNION ALL "
      "SELECT max(sid) FROM event WHERE record = ?1 UNION ALL "
      "SELECT max(sid) FROM citation WHERE record = ?1 UNION ALL "
      "SELECT max(sid) FROM note_link WHERE record = ?1 UNION ALL "
      "SELECT max(sid) FROM media_link WHERE record = ?1 UNION ALL "
      "SELECT max(sid) FROM repository_link WHERE record = ?1 UNION ALL "
      "SELECT max(sid) FROM extra_line WHERE record = ?1 UNION ALL "
      "SELECT max(family_sid) FROM link WHERE family = ?1 UNION ALL "
      "SELECT max(person_sid) FROM link WHERE person = ?1)");
  q.bind(1, id);
  int most = q.step() ? static_cast<int>(q.integer(0)) : 0;
  q.reset();
  return most;
}

int next_top_position(Store& store, RecordId id) {
  store.need_indexes();
  Statement& q = store.statement(
      "SELECT max(m) FROM ("
      "SELECT max(position) AS m FROM name WHERE record = ?1 AND parent = 0 "
      "UNION ALL SELECT max(position) FROM event WHERE record = ?1 AND "
      "parent = 0 UNION ALL SELECT max(position) FROM citation WHERE "
      "record = ?1 AND parent = 0 UNION ALL SELECT max(position) FROM "
      "note_link WHERE record = ?1 AND parent = 0 UNION ALL SELECT "
      "max(position) FROM media_link WHERE record = ?1 AND parent = 0 UNION "
      "ALL SELECT max(position) FROM repository_link WHERE record = ?1 AND "
      "parent = 0 UNION ALL SELECT max(position) FROM extra_line WHERE "
      "record = ?1 AND parent = 0 AND under = '' UNION ALL SELECT "
      "max(family_position) FROM link WHERE family = ?1 UNION ALL SELECT "
      "max(person_position) FROM link WHERE person = ?1)");
  q.bind(1, id);
  int next = 0;
  if (q.step() && !q.is_null(0)) next = static_cast<int>(q.integer(0)) + 1;
  q.reset();
  return next;
}

void remove_subtree(Transaction& tx, RecordId id, int sid) {
  Store& store = tx.store();
  std::vector<std::pair<int, int>> all;  // (sid, parent)
  Statement& q = store.statement(kStructuresOf);
  q.bind(1, id);
  while (q.step()) {
    all.emplace_back(static_cast<int>(q.integer(0)),
                     static_cast<int>(q.integer(1)));
  }
  std::unordered_set<int> doomed{sid};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [s, parent] : all) {
      if (doomed.count(parent) != 0 && doomed.insert(s).second) grew = true;
    }
  }
  const char* const deletes[] = {
      "DELETE FROM name WHERE record = ? AND sid = ?",
      "DELETE FROM event WHERE record = ? AND sid = ?",
      "DELETE FROM citation WHERE record = ? AND sid = ?",
      "DELETE FROM note_link WHERE record = ? AND sid = ?",
      "DELETE FROM media_link WHERE record = ? AND sid = ?",
      "DELETE FROM repository_link WHERE record = ? AND sid = ?",
      "DELETE FROM extra_line WHERE record = ? AND sid = ?",
  };
  for (int s : doomed) {
    for (const char* sql : deletes) {
      store.statement(sql).bind(1, id).bind(2, s).run();
    }
  }
}

void touch_record(Transaction& tx, RecordId id) {
  tx.store()
      .statement("UPDATE record SET revision = ? WHERE id = ?")
      .bind(1, tx.revision())
      .bind(2, id)
      .run();
}

void remove_extra_lines_pointing_at(Transaction& tx, std::string_view xref,
                                    RecordId except) {
  Store& store = tx.store();
  store.need_indexes();
  struct Hit {
    RecordId record;
    int sid, line;
  };
  std::vector<Hit> hits;
  Statement& q = store.statement(
      "SELECT record, sid, line FROM extra_line WHERE pointer = ? AND "
      "record <> ? ORDER BY record, sid, line DESC");
  q.bind(1, xref).bind(2, except);
  while (q.step()) {
    hits.push_back({q.integer(0), static_cast<int>(q.integer(1)),
                    static_cast<int>(q.integer(2))});
  }
  // From the last line of an extra up, so that a line already removed with
  // one above it is simply not found.
  for (const Hit& h : hits) {
    Statement& lines = store.statement(
        "SELECT line, depth FROM extra_line WHERE record = ? AND sid = ? "
        "AND line >= ? ORDER BY line");
    lines.bind(1, h.record).bind(2, h.sid).bind(3, h.line);
    std::vector<int> doomed;
    int depth = -1;
    while (lines.step()) {
      const int line = static_cast<int>(lines.integer(0));
      const int d = static_cast<int>(lines.integer(1));
      if (line == h.line) {
        depth = d;
      } else if (d <= depth) {
        break;
      }
      doomed.push_back(line);
    }
    lines.reset();
    if (depth < 0) continue;
    if (depth == 0) {
      remove_subtree(tx, h.record, h.sid);
    } else {
      for (int line : doomed) {
        store
            .statement(
                "DELETE FROM extra_line WHERE record = ? AND sid = ? AND "
                "line = ?")
            .bind(1, h.record)
            .bind(2, h.sid)
            .bind(3, line)
            .run();
      }
    }
    touch_record(tx, h.record);
  }
}

}  // namespace lin
