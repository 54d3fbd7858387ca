#include "store/link_graph.h"

#include <algorithm>

#include "store/sqlite.h"
#include "store/store.h"
#include "store/transaction.h"

namespace lin {

namespace {

std::uint16_t pedigree_index(LinkGraph& g, std::string_view text) {
  if (text.empty()) return 0;
  for (std::size_t i = 1; i < g.pedigrees.size(); ++i) {
    if (g.pedigrees[i] == text) return static_cast<std::uint16_t>(i);
  }
  g.pedigrees.emplace_back(text);
  return static_cast<std::uint16_t>(g.pedigrees.size() - 1);
}

// Every record's kind and sex, by id, up to the highest id.
void read_records(Store& store, LinkGraph& g) {
  Statement& most = store.statement("SELECT max(id) FROM record");
  g.max_id = most.step() ? most.integer(0) : 0;
  most.reset();
  const std::size_t size = static_cast<std::size_t>(g.max_id) + 1;
  g.kind.assign(size, 0);
  g.sex.assign(size, ' ');
  Statement& records = store.statement("SELECT id, kind, sex FROM record");
  while (records.step()) {
    const RecordId id = records.integer(0);
    g.kind[id] = static_cast<std::uint8_t>(records.integer(1));
    std::string_view sex = records.text(2);
    if (!sex.empty()) g.sex[id] = sex[0];
  }
}

struct LinkRow {
  RecordId family, person;
  LinkRole role;
  std::uint16_t pedigree;
  int family_position, person_position;
};

// Every link, family by family and each family's in its order. Links come
// family by family in the table's order, each family's by the sids of its
// lines; they are put in the family's order here.
std::vector<LinkRow> links_in_family_order(Store& store, LinkGraph& g) {
  std::vector<LinkRow> rows;
  Statement& links = store.statement(
      "SELECT family, person, role, person_position, pedigree, "
      "family_position FROM link ORDER BY family, family_sid");
  while (links.step()) {
    const LinkRow row{links.integer(0),
                      links.integer(1),
                      static_cast<LinkRole>(links.integer(2)),
                      pedigree_index(g, links.text(4)),
                      static_cast<int>(links.integer(5)),
                      static_cast<int>(links.integer(3))};
    if (row.family < 0 || row.family > g.max_id || row.person < 0 ||
        row.person > g.max_id) {
      continue;  // a link to no record: foreign keys forbid it
    }
    // Insertion into the family's run, almost always at its end.
    std::size_t at = rows.size();
    rows.push_back(row);
    while (at > 0 && rows[at - 1].family == row.family &&
           rows[at - 1].family_position > row.family_position) {
      rows[at] = rows[at - 1];
      --at;
    }
    rows[at] = row;
  }
  return rows;
}

// The graph's two indexes from ROWS: each family's members in its order,
// and each person's families in the person's order.
void index_links(LinkGraph& g, const std::vector<LinkRow>& rows) {
  const std::size_t size = static_cast<std::size_t>(g.max_id) + 1;
  g.member_start.assign(size + 1, 0);
  g.family_start.assign(size + 1, 0);
  for (const LinkRow& r : rows) {
    ++g.member_start[r.family + 1];
    ++g.family_start[r.person + 1];
  }
  for (std::size_t i = 1; i <= size; ++i) {
    g.member_start[i] += g.member_start[i - 1];
    g.family_start[i] += g.family_start[i - 1];
  }
  g.members.resize(rows.size());
  g.families.resize(rows.size());
  std::vector<std::uint32_t> person_fill(g.family_start.begin(),
                                         g.family_start.end() - 1);
  std::vector<int> positions(rows.size());
  std::size_t m = 0;
  for (const LinkRow& r : rows) {
    g.members[m++] = {r.person, r.role, r.pedigree};
    const std::uint32_t at = person_fill[r.person]++;
    g.families[at] = {r.family, r.role, r.pedigree};
    positions[at] = r.person_position;
  }
  // Most individuals have one or two families: a small sort each.
  for (std::size_t p = 0; p < size; ++p) {
    const std::uint32_t from = g.family_start[p], to = g.family_start[p + 1];
    if (to - from < 2) continue;
    for (std::uint32_t i = from + 1; i < to; ++i) {
      for (std::uint32_t j = i; j > from && positions[j - 1] > positions[j];
           --j) {
        std::swap(positions[j - 1], positions[j]);
        std::swap(g.families[j - 1], g.families[j]);
      }
    }
  }
}

}  // namespace

LinkGraph read_link_graph(Store& store) {
  LinkGraph g;
  g.pedigrees.emplace_back();
  ReadTransaction snapshot(store);
  read_records(store, g);
  index_links(g, links_in_family_order(store, g));
  return g;
}

std::span<const GraphMember> members_of(const LinkGraph& g, RecordId family) {
  if (family <= 0 || family > g.max_id) return {};
  return {g.members.data() + g.member_start[family],
          g.member_start[family + 1] - g.member_start[family]};
}

std::span<const GraphFamily> families_of(const LinkGraph& g, RecordId person) {
  if (person <= 0 || person > g.max_id) return {};
  return {g.families.data() + g.family_start[person],
          g.family_start[person + 1] - g.family_start[person]};
}

}  // namespace lin
