#include "relations/full_relationship_report.h"

#include <string>
#include <vector>

#include "db/database.h"
#include "relate/relationship_search.h"
#include "relations/individual_links.h"
#include "relations/kinship_names.h"
#include "relations/kinship_search.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {
namespace {

void emit(State& s, std::string line) {
  s.report.report_line = std::move(line);
  emit_report_line(s);
}

}  // namespace

std::vector<std::string> relation_lines(RelationWords& words,
                                        const std::vector<FoundRelation>& found,
                                        const std::string& name1,
                                        const std::string& name2, char sex1,
                                        char sex2, bool all, bool complete) {
  if (found.empty()) return {name1 + " and " + name2 + " are not related"};
  std::vector<std::string> lines;
  lines.push_back(name1 + " is " + name2 + "'s " +
                  name_kinship(words, found[0], sex1));
  lines.push_back(name2 + " is " + name1 + "'s " +
                  name_kinship(words, reversed(found[0]), sex2));
  if (all) {
    // Each is a line of its own, so a wording can come twice: double
    // first cousins are first cousins through two couples.
    for (std::size_t k = 1; k < found.size(); ++k) {
      lines.push_back(name1 + " is also " + name2 + "'s " +
                      name_kinship(words, found[k], sex1));
    }
    if (!complete) {
      lines.push_back(
          "More relations are left out: their lines of descent meet too "
          "often to follow them all");
    }
  }
  return lines;
}

void full_relationship_report(State& s, bool all) {
  if (!start_relationship_report(s)) return;
  const int first = s.settings.selected_person;
  const int second = s.settings.second_person;

  const IndividualLinks links = individual_links(s);
  const RelationSearch search =
      search_relations(links, links.first[first], links.first[second]);
  std::vector<FoundRelation> found;
  for (const TracedRelation& t : search.relations) found.push_back(t.relation);
  const char sex1 = found.empty() ? ' ' : read_person_record(s, first).sex();
  const char sex2 = found.empty() ? ' ' : read_person_record(s, second).sex();
  for (std::string& line : relation_lines(
           s.relation_words, found, name_of(s.people, first),
           name_of(s.people, second), sex1, sex2, all, search.complete)) {
    emit(s, std::move(line));
  }
  emit(s, " ");
  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
