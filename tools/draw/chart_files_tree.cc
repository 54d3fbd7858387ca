#include "draw/chart_files_tree.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "charts/family_group.h"
#include "console/cp437.h"
#include "console/text.h"
#include "db/database.h"
#include "relate/relationship_search.h"
#include "state.h"

namespace lin {

namespace {

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A stored date as it is read: "4Jun1890" as "4 Jun 1890"; qualified dates
// and ranges ("abt. 1890", "1880-1890") as they are.
std::string shown_date(const std::string& field) {
  const std::string date = trim_blanks(zero_bytes_as_blanks(field));
  std::string shown;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (i > 0 && ((is_digit(date[i - 1]) && is_letter(date[i])) ||
                  (is_letter(date[i - 1]) && is_digit(date[i])))) {
      shown += ' ';
    }
    shown += date[i];
  }
  return cp437_to_utf8(shown);
}

// The text of place record F of RECORD, read once for each place: a family
// has few places and many people born and dying in them.
const std::string& shown_place(State& s, const PersonRecord& record,
                               PersonField f,
                               std::vector<std::optional<std::string>>& read) {
  static const std::string none;
  const long place = record.number(f);
  if (place < 1) return none;
  if (static_cast<std::size_t>(place) >= read.size()) read.resize(place + 1);
  std::optional<std::string>& text = read[place];
  if (!text) {
    text = cp437_to_utf8(trim_blanks(
        zero_bytes_as_blanks(read_place_record(s, place).place_text)));
  }
  return *text;
}

// Record N's individual, read from its record; PLACES holds the texts of
// the places read so far.
TreePerson individual_of_record(
    State& s, int n, std::vector<std::optional<std::string>>& places) {
  const PersonRecord record = read_person_record(s, n);
  TreePerson person;
  person.id = std::to_string(n);
  person.name = cp437_to_utf8(trim_blanks(s.people.person_name[n]));
  const std::size_t comma = person.name.find(',');
  if (comma != std::string::npos) {
    person.surname = trim_blanks(person.name.substr(0, comma));
    person.given = trim_blanks(person.name.substr(comma + 1));
  }
  const char sex = record.sex();
  person.sex = sex == '1' ? Sex::male : sex == '2' ? Sex::female : Sex::unknown;
  person.birth_date = shown_date(record.field(PersonField::birth_date));
  person.death_date = shown_date(record.field(PersonField::death_date));
  person.birth_place =
      shown_place(s, record, PersonField::birth_place_record, places);
  person.death_place =
      shown_place(s, record, PersonField::death_place_record, places);
  return person;
}

// Families by their two records (0 for a missing parent), father's first.
using FamilyIndex = std::map<std::pair<int, int>, int>;

// The family of the two records, added to RESULT's tree when it is new.
int family_for(ChartFilesTree& result, FamilyIndex& family_of,
               int father_record, int mother_record) {
  FamilyTree& tree = result.tree;
  const std::vector<int>& person_of = result.person_of_record;
  const auto key = std::pair{father_record, mother_record};
  auto found = family_of.find(key);
  if (found != family_of.end()) return found->second;
  const int index = static_cast<int>(tree.families.size());
  TreeFamily family;
  family.partner1 = father_record != 0 ? person_of[father_record] : kNobody;
  family.partner2 = mother_record != 0 ? person_of[mother_record] : kNobody;
  if (family.partner1 == kNobody) std::swap(family.partner1, family.partner2);
  tree.families.push_back(family);
  for (int partner : {family.partner1, family.partner2}) {
    if (partner != kNobody) tree.people[partner].families.push_back(index);
  }
  family_of.emplace(key, index);
  return index;
}

// Every couple the records marry, husband's record first.
void add_couples(State& s, ChartFilesTree& result, FamilyIndex& family_of) {
  const PersonTables& p = s.people;
  const std::vector<int>& person_of = result.person_of_record;
  for (int n = 1; n <= p.person_count; ++n) {
    const int spouse = p.spouse[n];
    if (spouse == 0 || person_of[spouse] == person_of[n]) continue;
    const bool woman = read_person_record(s, n).sex() == '2';
    family_for(result, family_of, woman ? spouse : n, woman ? n : spouse);
  }
}

// Every individual into the family of their parents' records.
void add_children(State& s, ChartFilesTree& result, FamilyIndex& family_of) {
  const PersonTables& p = s.people;
  const std::vector<int>& person_of = result.person_of_record;
  for (int n = 1; n <= p.person_count; ++n) {
    const int child = person_of[n];
    if (first_record(s, n) != n) continue;
    int father = p.father[n];
    int mother = p.mother[n];
    if (father != 0 && person_of[father] == child) father = 0;
    if (mother != 0 && person_of[mother] == child) mother = 0;
    if (father != 0 && mother != 0 && person_of[father] == person_of[mother]) {
      mother = 0;
    }
    if (father == 0 && mother == 0) continue;
    // A couple married to each other is one family whichever of them the
    // records name first.
    int family;
    if (father != 0 && mother != 0 && family_of.count({mother, father}) != 0 &&
        family_of.count({father, mother}) == 0) {
      family = family_of[{mother, father}];
    } else {
      family = family_for(result, family_of, father, mother);
    }
    result.tree.families[family].children.push_back(child);
    TreePerson& person = result.tree.people[child];
    person.father = father != 0 ? person_of[father] : kNobody;
    person.mother = mother != 0 ? person_of[mother] : kNobody;
  }
}

}  // namespace

ChartFilesTree tree_from_chart_files(State& s) {
  const int count = s.people.person_count;
  ChartFilesTree result;
  result.person_of_record.assign(count + 1, kNobody);
  std::vector<std::optional<std::string>> places;
  // A further-marriage record is the individual of their first record.
  for (int n = 1; n <= count; ++n) {
    const int first = first_record(s, n);
    if (first != n) {
      result.person_of_record[n] = result.person_of_record[first];
      continue;
    }
    result.person_of_record[n] = static_cast<int>(result.tree.people.size());
    result.tree.people.push_back(individual_of_record(s, n, places));
  }
  FamilyIndex family_of;
  add_couples(s, result, family_of);
  add_children(s, result, family_of);
  return result;
}

}  // namespace lin
