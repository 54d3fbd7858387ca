#include "store/store_links.h"

#include "store/held_rows.h"
#include "store/store.h"
#include "store/structure_rows.h"
#include "store/transaction.h"

namespace lin {

namespace {

RecordKind kind_of(Store& store, RecordId id) {
  Statement& q = store.statement("SELECT kind FROM record WHERE id = ?");
  q.bind(1, id);
  RecordKind kind =
      q.step() ? static_cast<RecordKind>(q.integer(0)) : RecordKind{0};
  q.reset();
  return kind;
}

std::int64_t stated_of(const Link& link) {
  return (link.in_family ? 1 : 0) | (link.in_person ? 2 : 0);
}

StoreError invalid(Store& store, const std::string& why) {
  return StoreError(StoreFault::kInvalid, store.path() + ": " + why);
}

}  // namespace

void add_link(Transaction& tx, Link& link) {
  Store& store = tx.store();
  const bool numbered = link.family_sid > 0 && link.person_sid > 0 &&
                        link.family_position >= 0 && link.person_position >= 0;
  if (!numbered) {
    if (kind_of(store, link.family) != RecordKind::kFamily) {
      throw invalid(store,
                    "record " + std::to_string(link.family) + " is no family");
    }
    if (kind_of(store, link.person) != RecordKind::kPerson) {
      throw invalid(
          store, "record " + std::to_string(link.person) + " is no individual");
    }
  }
  if (link.role != LinkRole::kHusband && link.role != LinkRole::kWife &&
      link.role != LinkRole::kChild) {
    throw invalid(store, "a link of no known role");
  }
  if (!numbered) {
    link.family_sid = highest_sid(store, link.family) + 1;
    if (link.family_position < 0) {
      link.family_position = next_top_position(store, link.family);
    }
    link.person_sid = highest_sid(store, link.person) + 1;
    if (link.person_position < 0) {
      link.person_position = next_top_position(store, link.person);
    }
  }
  if (link.family <= 0 || link.family > kMaxLinkFamily) {
    throw invalid(store, "record " + std::to_string(link.family) +
                             " cannot be a family's in a link");
  }
  if (HeldRows* held = numbered ? store.held_rows() : nullptr) {
    link.id = link_id(link.family, link.family_sid);
    held->links.push_back(link);
    if (held->size() >= kHeldRowsPerWrite) store.write_held_rows();
    return;
  }
  Statement& q = store.statement("INSERT INTO link (" LINK_COLUMNS
                                 ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  q.bind(1, link.family).bind(2, link.family_sid);
  q.bind(3, link.family_position).bind(4, link.person);
  q.bind(5, static_cast<std::int64_t>(link.role)).bind(6, link.pedigree);
  q.bind(7, link.person_sid).bind(8, link.person_position);
  q.bind(9, stated_of(link));
  q.run();
  link.id = link_id(link.family, link.family_sid);
  if (!numbered) {
    touch_record(tx, link.family);
    touch_record(tx, link.person);
  }
}

void change_link(Transaction& tx, const Link& link) {
  Store& store = tx.store();
  Statement& find = store.statement(
      "SELECT family, person FROM link WHERE family = ? AND family_sid = ?");
  find.bind(1, family_of_link(link.id)).bind(2, family_sid_of_link(link.id));
  if (!find.step()) {
    throw invalid(store, "there is no link " + std::to_string(link.id));
  }
  const RecordId family = find.integer(0), person = find.integer(1);
  find.reset();
  Statement& q = store.statement(
      "UPDATE link SET role = ?, pedigree = ?, family_position = ?, "
      "person_position = ?, stated = ? WHERE family = ? AND family_sid = ?");
  q.bind(1, static_cast<std::int64_t>(link.role)).bind(2, link.pedigree);
  q.bind(3, link.family_position < 0 ? next_top_position(store, family)
                                     : link.family_position);
  q.bind(4, link.person_position < 0 ? next_top_position(store, person)
                                     : link.person_position);
  q.bind(5, stated_of(link)).bind(6, family);
  q.bind(7, family_sid_of_link(link.id));
  q.run();
  touch_record(tx, family);
  touch_record(tx, person);
}

void remove_link(Transaction& tx, RecordId id) {
  Store& store = tx.store();
  Statement& q = store.statement("SELECT " LINK_COLUMNS
                                 " FROM link WHERE family = ? AND "
                                 "family_sid = ?");
  q.bind(1, family_of_link(id)).bind(2, family_sid_of_link(id));
  if (!q.step()) return;
  Link link;
  take_link(q, link);
  q.reset();
  remove_subtree(tx, link.family, link.family_sid);
  remove_subtree(tx, link.person, link.person_sid);
  store.statement("DELETE FROM link WHERE family = ? AND family_sid = ?")
      .bind(1, link.family)
      .bind(2, link.family_sid)
      .run();
  touch_record(tx, link.family);
  touch_record(tx, link.person);
}

std::vector<Link> links_of_family(Store& store, RecordId family) {
  std::vector<Link> links;
  // In the table's order (the family's lines by sid), then in the
  // family's: a handful of rows, sorted here rather than by SQLite's
  // sorter.
  Statement& q =
      store.statement("SELECT " LINK_COLUMNS " FROM link WHERE family = ?");
  q.bind(1, family);
  while (q.step()) take_link(q, links.emplace_back());
  put_in_family_order(links);
  return links;
}

std::vector<Link> links_of_person(Store& store, RecordId person) {
  store.need_indexes();
  std::vector<Link> links;
  Statement& q = store.statement("SELECT " LINK_COLUMNS
                                 " FROM link WHERE person = ? "
                                 "ORDER BY person_position");
  q.bind(1, person);
  while (q.step()) take_link(q, links.emplace_back());
  return links;
}

std::vector<Link> links_of(Store& store, RecordId id) {
  ReadTransaction snapshot(store);
  std::vector<Link> links = links_of_family(store, id);
  std::vector<Link> as_person = links_of_person(store, id);
  links.insert(links.end(), as_person.begin(), as_person.end());
  return links;
}

}  // namespace lin
