// The family as the drawn charts see it: people with what their boxes show,
// and families with their partners and their children in order. It is filled
// by one adapter per source (today the chart files), so that the layouts
// never depend on where the family is kept.
#pragma once

#include <string>
#include <vector>

namespace lin {

inline constexpr int kNobody = -1;

enum class Sex { unknown, male, female };

struct TreePerson {
  std::string id;    // the source's identifier: "152"
  std::string name;  // the full name as the source holds it, UTF-8
  std::string given;    // the given names, "" when the source has none
  std::string surname;  // the surname, "" when the source has none
  Sex sex = Sex::unknown;
  std::string birth_date, birth_place;  // as shown: "4 Jun 1890", "Leeds"
  std::string death_date, death_place;
  int father = kNobody;  // index into FamilyTree::people
  int mother = kNobody;
  std::vector<int> families;  // indexes into FamilyTree::families, in order
};

// A couple, or a single parent, and their children in order.
struct TreeFamily {
  int partner1 = kNobody;
  int partner2 = kNobody;
  std::vector<int> children;
};

struct FamilyTree {
  std::vector<TreePerson> people;
  std::vector<TreeFamily> families;
};

// The partner of PERSON in FAMILY: kNobody for a single parent.
inline int partner_in(const TreeFamily& family, int person) {
  return family.partner1 == person ? family.partner2 : family.partner1;
}

// The name as the charts write it: given names before the surname
// ("Tobias Ashgrove"), the full name where the source does not part it.
std::string display_name(const TreePerson& person);

// "1820–1890", "b. 1820", "d. 1890" or "": the years of birth and death as
// they are shown under a name where there is no room for more.
std::string life_span(const TreePerson& person);

}  // namespace lin
