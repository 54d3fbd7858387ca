#include "relations/graph_relations.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "relations/individual_links.h"

namespace lin {
namespace {

// The part of a family the search walks, numbered 1..n in the order of
// the graph's identities, so that everything the search orders by number
// (spouses, couples) comes out as over the whole family.
struct Part {
  IndividualLinks links;
  std::vector<PersonId> ids;  // by number; ids[0] is nobody

  int number(PersonId id) const {
    if (id == 0) return 0;
    return static_cast<int>(std::lower_bound(ids.begin() + 1, ids.end(), id) -
                            ids.begin());
  }
};

// The two individuals, their partners, and every ancestor of these: all
// the search reads of the family. Only the two individuals' own spouses
// are listed, which are all the spouses the search asks for.
Part part_to_search(FamilyGraph& graph, PersonId first, PersonId second) {
  std::unordered_map<PersonId, Parents> parents;
  std::vector<PersonId> order;
  auto reach = [&](PersonId id) {
    if (id != 0 && parents.try_emplace(id).second) order.push_back(id);
  };
  reach(first);
  reach(second);
  const std::span<const PersonId> partners[2] = {graph.partners_of(first),
                                                 graph.partners_of(second)};
  for (const auto& list : partners) {
    for (PersonId partner : list) reach(partner);
  }
  for (std::size_t next = 0; next < order.size(); ++next) {
    const Parents p = graph.parents_of(order[next]);
    parents[order[next]] = p;
    reach(p.father);
    reach(p.mother);
  }

  Part part;
  part.ids.reserve(order.size() + 1);
  part.ids.push_back(0);
  part.ids.insert(part.ids.end(), order.begin(), order.end());
  std::sort(part.ids.begin() + 1, part.ids.end());
  const std::size_t count = order.size();
  std::vector<int> father(count + 1, 0), mother(count + 1, 0);
  for (std::size_t i = 1; i <= count; ++i) {
    const Parents& p = parents[part.ids[i]];
    father[i] = part.number(p.father);
    mother[i] = part.number(p.mother);
  }
  std::vector<std::pair<int, int>> spouses;
  for (int side = 0; side < 2; ++side) {
    const int person = part.number(side == 0 ? first : second);
    for (PersonId partner : partners[side]) {
      spouses.emplace_back(person, part.number(partner));
    }
  }
  part.links = links_of_individuals(std::move(father), std::move(mother),
                                    std::move(spouses));
  return part;
}

std::vector<PersonId> ids_of(const Part& part, const std::vector<int>& line) {
  std::vector<PersonId> out;
  out.reserve(line.size());
  for (int n : line) out.push_back(part.ids[n]);
  return out;
}

}  // namespace

GraphSearch search_relations(FamilyGraph& graph, PersonId first,
                             PersonId second) {
  const Part part = part_to_search(graph, first, second);
  RelationSearch found =
      search_relations(part.links, part.number(first), part.number(second));
  GraphSearch search;
  search.complete = found.complete;
  for (const TracedRelation& t : found.relations) {
    GraphRelation r;
    r.relation = t.relation;
    r.lines.top = {part.ids[t.lines.top[0]], part.ids[t.lines.top[1]]};
    r.lines.first_line = ids_of(part, t.lines.first_line);
    r.lines.second_line = ids_of(part, t.lines.second_line);
    search.relations.push_back(std::move(r));
  }
  return search;
}

std::vector<FoundRelation> find_relations(FamilyGraph& graph, PersonId first,
                                          PersonId second) {
  const Part part = part_to_search(graph, first, second);
  return find_relations(part.links, part.number(first), part.number(second));
}

}  // namespace lin
