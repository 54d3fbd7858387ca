#include "relate/relationship_search.h"

#include <span>
#include <string>
#include <vector>

#include "charts/ancestor_slots.h"
#include "db/database.h"
#include "relate/relationship_names.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {
namespace {

// The individual and six generations of ancestors.
constexpr int kSearchSlots = 127;

// A person linked through a spouse, and the generation the in-law search
// gives it: 0 for the spouse, 1 for the spouse's parents.
struct InLaw {
  int person;
  int generation;
};

// Fills slots 1-127 of TABLE from PERSON, each slot holding a first record,
// and returns the highest slot holding an individual (0 when none).
int fill_search_slots(State& s, std::span<int> table, int person) {
  const PersonTables& p = s.people;
  table[1] = first_record(s, person);
  for (int k = 1; 2 * k + 1 <= kSearchSlots; ++k) {
    table[2 * k] = first_record(s, p.father[table[k]]);
    table[2 * k + 1] = first_record(s, p.mother[table[k]]);
  }
  int last = kSearchSlots;
  while (last > 0 && table[last] == 0) --last;
  return last;
}

// The spouses of every record of the individual whose first record is FIRST,
// then the parents of each spouse, skipping missing ones.
std::vector<InLaw> in_law_list(State& s, int first) {
  const PersonTables& p = s.people;
  std::vector<int> spouses;
  for (int r = first; r >= 1 && r <= p.person_count; ++r) {
    if (r > first && !is_further_record_of_previous(s, r)) break;
    int spouse = first_record(s, p.spouse[r]);
    if (spouse != 0) spouses.push_back(spouse);
  }
  std::vector<InLaw> list;
  for (int spouse : spouses) list.push_back({spouse, 0});
  for (int spouse : spouses) {
    for (int parent : {p.father[spouse], p.mother[spouse]}) {
      parent = first_record(s, parent);
      if (parent != 0) list.push_back({parent, 1});
    }
  }
  return list;
}

// The lowest slot from 1 to LAST of TABLE that holds PERSON, or 0.
int find_slot(std::span<const int> table, int last, int person) {
  for (int j = 1; j <= last; ++j) {
    if (table[j] == person) return j;
  }
  return 0;
}

void emit(State& s, std::string line) {
  s.report.report_line = std::move(line);
  emit_report_line(s);
}

}  // namespace

bool is_further_record_of_previous(State& s, int n) {
  const auto& name = s.people.person_name;
  // The name test comes first: it needs no file read.
  return n > 1 && name[n] == name[n - 1] &&
         read_person_record(s, n).is_further_marriage();
}

int first_record(State& s, int n) {
  if (n < 0 || n > kMaxIndividuals) return 0;  // only damaged data
  while (is_further_record_of_previous(s, n)) --n;
  return n;
}

bool start_relationship_report(State& s) {
  if (!check_run_ready(s)) return false;
  const int first = s.settings.selected_person;
  const int second = s.settings.second_person;
  if (second == 0) {
    show_select_first_notice(s);
    return false;
  }
  if (first_record(s, first) == first_record(s, second)) {
    show_notice(s, "Same Individual for 1st and 2nd SELECT ... ", "", "");
    return false;
  }

  s.report.report_width = 80;
  s.report.report_title = "RELATIONSHIPS to ";
  start_report(s);
  return true;
}

void relationship_search(State& s) {
  if (!start_relationship_report(s)) return;
  const int first = s.settings.selected_person;
  const int second = s.settings.second_person;
  clear_ancestor_table(s);

  std::span<int> table1(s.slots.ancestor_table);
  std::span<int> table2(s.slots.second_ancestor_table);
  const int last1 = fill_search_slots(s, table1, first);
  const int last2 = fill_search_slots(s, table2, second);

  std::string in_law_suffix;
  bool found = false;
  int g1 = 0, g2 = 0;
  for (int i = 1; i <= last1 && !found; ++i) {
    if (table1[i] == 0) continue;
    if (int j = find_slot(table2, last2, table1[i]); j != 0) {
      found = true;
      g1 = slot_generation(i);
      g2 = slot_generation(j);
    }
  }
  if (!found) {
    in_law_suffix = "-in-law";
    for (const InLaw& in_law : in_law_list(s, table1[1])) {
      if (int j = find_slot(table2, last2, in_law.person); j != 0) {
        found = true;
        g1 = in_law.generation;
        g2 = slot_generation(j);
        break;
      }
    }
  }
  if (!found) {
    for (const InLaw& in_law : in_law_list(s, table2[1])) {
      if (int i = find_slot(table1, last1, in_law.person); i != 0) {
        found = true;
        g1 = slot_generation(i);
        g2 = in_law.generation;
        break;
      }
    }
  }

  const std::string& name1 = s.people.person_name[first];
  const std::string& name2 = s.people.person_name[second];
  if (found) {
    // Naming the spouse cell empties the suffix, and the emptied suffix also
    // holds for the reverse line.
    std::string relation =
        name_relationship(s.relation_words, g1, g2,
                          read_person_record(s, first).sex(), in_law_suffix);
    emit(s, name1 + " is " + name2 + "'s " + relation + in_law_suffix);
    relation =
        name_relationship(s.relation_words, g2, g1,
                          read_person_record(s, second).sex(), in_law_suffix);
    emit(s, name2 + " is " + name1 + "'s " + relation + in_law_suffix);
  } else {
    emit(s, name1 + " and " + name2 + " are not related");
  }
  emit(s, " ");
  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
