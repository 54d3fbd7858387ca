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

void full_relationship_report(State& s, bool all) {
  if (!start_relationship_report(s)) return;
  const int first = s.settings.selected_person;
  const int second = s.settings.second_person;

  const IndividualLinks links = individual_links(s);
  const std::vector<FoundRelation> found =
      find_relations(links, links.first[first], links.first[second]);
  const std::string& name1 = name_of(s.people, first);
  const std::string& name2 = name_of(s.people, second);
  if (found.empty()) {
    emit(s, name1 + " and " + name2 + " are not related");
  } else {
    const char sex1 = read_person_record(s, first).sex();
    const char sex2 = read_person_record(s, second).sex();
    RelationWords& words = s.relation_words;
    const std::string nearest = name_kinship(words, found[0], sex1);
    emit(s, name1 + " is " + name2 + "'s " + nearest);
    emit(s, name2 + " is " + name1 + "'s " +
                name_kinship(words, reversed(found[0]), sex2));
    if (all) {
      // Each is a line of its own, so a wording can come twice: double
      // first cousins are first cousins through two couples.
      for (std::size_t k = 1; k < found.size(); ++k) {
        emit(s, name1 + " is also " + name2 + "'s " +
                    name_kinship(words, found[k], sex1));
      }
    }
  }
  emit(s, " ");
  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
