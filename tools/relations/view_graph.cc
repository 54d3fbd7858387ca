#include "relations/view_graph.h"

#include "db/database.h"
#include "state.h"

namespace lin {

ViewGraph::ViewGraph(State& s)
    : links_(individual_links(s)),
      spouses_(links_.spouse_list.begin(), links_.spouse_list.end()),
      sex_(links_.count + 1, ' ') {
  for (int n = 1; n <= links_.count; ++n) {
    sex_[n] = read_person_record(s, n).sex();
  }
}

Parents ViewGraph::parents_of(PersonId person) {
  if (person < 1 || person > links_.count) return {};
  const auto i = static_cast<std::size_t>(person);
  return {links_.father[i], links_.mother[i]};
}

std::span<const PersonId> ViewGraph::partners_of(PersonId person) {
  if (person < 1 || person > links_.count) return {};
  const auto i = static_cast<std::size_t>(person);
  return std::span<const PersonId>(spouses_).subspan(
      links_.spouse_start[i],
      links_.spouse_start[i + 1] - links_.spouse_start[i]);
}

char ViewGraph::sex_of(PersonId person) {
  if (person < 1 || person > links_.count) return ' ';
  return sex_[static_cast<std::size_t>(person)];
}

}  // namespace lin
