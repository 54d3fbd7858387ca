#include "gedcom/record_families.h"

#include <algorithm>
#include <map>
#include <utility>

#include "family/family_order.h"

namespace lin {

namespace {

struct Building {
  // Partner records: a alone; a < b for a couple; the father a and the
  // mother b for two parents who are no couple.
  int a = 0;
  int b = 0;
  bool as_mother = false;  // a alone, the wife
  bool married = false;    // see RecordFamily::married
  int father = 0;          // the partner the first child names as father
  bool has_children = false;
  std::vector<int> children;
};

// The families as they are found, before they are numbered.
struct FamilyWork {
  const FamilyDatabase& db;
  RecordFamilies out;
  std::vector<Building> built;
  std::map<std::pair<int, int>, int> by_partners;
  std::map<std::pair<int, bool>, int> singles;  // by record and as_mother
  std::map<std::pair<int, int>, int> parents;   // by father and mother
  std::vector<int> own;  // by record: the record's own family, or -1
};

const PersonFields& record(const FamilyWork& w, int r) {
  return w.db.people[r - 1];
}

int individual(const FamilyWork& w, int r) { return w.out.individual_of[r]; }

// Whether record P holds a marriage date or place.
bool is_married(const PersonFields& p) {
  return p.marriage_date.find_first_not_of(' ') != std::string::npos ||
         p.marriage_place != 0;
}

// The spouse of record R, or 0 when it names none or R's own individual.
int spouse_of(const FamilyWork& w, int r) {
  int s = record(w, r).spouse;
  return s > 0 && individual(w, s) != individual(w, r) ? s : 0;
}

// The first record of record R's individual.
int first_of(const FamilyWork& w, int r) {
  return w.out.individuals[individual(w, r)].first_record;
}

// Whether record R is a marriage without a spouse: it holds a marriage date
// or place, or is one of several records of its individual.
bool is_lone_marriage(const FamilyWork& w, int r) {
  return spouse_of(w, r) == 0 &&
         (is_married(record(w, r)) ||
          w.out.individuals[individual(w, r)].record_count > 1);
}

// REQUIRES: X and Y are records (not 0) of two individuals.
std::pair<int, int> partners_key(int x, int y) {
  return {std::min(x, y), std::max(x, y)};
}

int find_family(const FamilyWork& w, int x, int y) {
  auto it = w.by_partners.find(partners_key(x, y));
  return it == w.by_partners.end() ? -1 : it->second;
}

int family_for(FamilyWork& w, int x, int y) {
  std::pair<int, int> key = partners_key(x, y);
  auto [it, added] =
      w.by_partners.try_emplace(key, static_cast<int>(w.built.size()));
  if (added) {
    Building f;
    f.a = key.first;
    f.b = key.second;
    w.built.push_back(f);
  }
  return it->second;
}

// The family of record R alone, as wife when AS_MOTHER: a parent of unknown
// sex may be named as either, and is each in a family of its own.
int single_for(FamilyWork& w, int r, bool as_mother) {
  auto [it, added] = w.singles.try_emplace(std::pair{r, as_mother},
                                           static_cast<int>(w.built.size()));
  if (added) {
    Building f;
    f.a = r;
    f.as_mother = as_mother;
    w.built.push_back(f);
  }
  return it->second;
}

// The family of FATHER and MOTHER, records of two who are no couple: each
// way round a family of its own, as the export writes them.
int parents_for(FamilyWork& w, int father, int mother) {
  auto [it, added] = w.parents.try_emplace(std::pair{father, mother},
                                           static_cast<int>(w.built.size()));
  if (added) {
    Building f;
    f.a = father;
    f.b = mother;
    w.built.push_back(f);
  }
  return it->second;
}

// A family of record R alone, -1 when there is none.
int find_single(const FamilyWork& w, int r) {
  for (bool as_mother : {false, true}) {
    auto it = w.singles.find(std::pair{r, as_mother});
    if (it != w.singles.end()) return it->second;
  }
  return -1;
}

// The family of a record of PERSON_A whose spouse is a record of PERSON_B,
// or of one of PERSON_B's whose spouse is PERSON_A's; -1 when none.
int couple_of(const FamilyWork& w, int person_a, int person_b) {
  for (auto [from, to] :
       {std::pair{person_a, person_b}, {person_b, person_a}}) {
    const RecordIndividual& p = w.out.individuals[from];
    for (int k = 0; k < p.record_count; ++k) {
      int r = p.first_record + k;
      int s = spouse_of(w, r);
      if (s != 0 && individual(w, s) == to) return w.own[r];
    }
  }
  return -1;
}

void group_individuals(FamilyWork& w) {
  const int count = static_cast<int>(w.db.people.size());
  w.out.individual_of.assign(count + 1, -1);
  for (int r = 1; r <= count; ++r) {
    if (continues_previous_record(w.db, r)) {
      ++w.out.individuals.back().record_count;
    } else {
      RecordIndividual p;
      p.first_record = r;
      w.out.individuals.push_back(p);
    }
    w.out.individual_of[r] = static_cast<int>(w.out.individuals.size()) - 1;
  }
}

void add_children(FamilyWork& w) {
  for (std::size_t c = 0; c < w.out.individuals.size(); ++c) {
    RecordIndividual& child = w.out.individuals[c];
    const PersonFields& first = record(w, child.first_record);
    int father = first.father;
    int mother = first.mother;
    const int self = static_cast<int>(c);
    if (father > 0 && individual(w, father) == self) father = 0;
    if (mother > 0 && individual(w, mother) == self) mother = 0;
    if (mother != 0 && father != 0 &&
        individual(w, mother) == individual(w, father)) {
      mother = 0;
    }
    if (father == 0 && mother == 0) continue;
    int family = -1;
    int named_father = father;
    if (father != 0 && mother != 0) {
      family = find_family(w, father, mother);
      if (family < 0) {
        family = couple_of(w, individual(w, father), individual(w, mother));
        if (family >= 0) {
          const Building& f = w.built[family];
          named_father =
              individual(w, f.a) == individual(w, father) ? f.a : f.b;
        }
      }
      if (family < 0) {
        // Parents who are no couple: the same two people whichever of
        // their records the child names, as the importer gives them back.
        named_father = first_of(w, father);
        family = parents_for(w, named_father, first_of(w, mother));
      }
    } else {
      // One parent: the marriage of that record when it is one without a
      // spouse; otherwise the parent alone, whichever record is named.
      int parent = father != 0 ? father : mother;
      if (!is_lone_marriage(w, parent)) parent = first_of(w, parent);
      if (father != 0) named_father = parent;
      family = single_for(w, parent, father == 0);
    }
    Building& f = w.built[family];
    if (!f.has_children) {
      f.has_children = true;
      f.father = named_father;
    }
    f.children.push_back(self);
    child.child_of = family;
  }
}

RecordFamily finished(const FamilyWork& w, const Building& f) {
  RecordFamily out;
  out.children = f.children;
  out.married = f.married;
  if (f.has_children) {
    out.husband = f.father;
    out.wife = f.father == f.a ? f.b : f.a;
  } else if (f.b == 0) {
    (f.as_mother ? out.wife : out.husband) = f.a;
  } else {
    char sa = record(w, f.a).sex;
    char sb = record(w, f.b).sex;
    bool swap = (sb == '1' && sa != '1') || (sa == '2' && sb != '2');
    out.husband = swap ? f.b : f.a;
    out.wife = swap ? f.a : f.b;
  }
  const int family = static_cast<int>(&f - w.built.data());
  for (int r : {f.a, f.b}) {
    if (r == 0 || w.own[r] != family) continue;
    const PersonFields& p = record(w, r);
    if (out.marriage_date.empty() &&
        p.marriage_date.find_first_not_of(' ') != std::string::npos) {
      out.marriage_date = p.marriage_date;
    }
    if (out.marriage_place == 0) out.marriage_place = p.marriage_place;
  }
  return out;
}

// Each individual's families: the marriages first, those of its records in
// their order and then those others' records name it in (which the importer
// gives records after its own), then the families that are no marriage in
// the order they were found; and the families numbered by it.
void list_families(FamilyWork& w) {
  std::vector<std::vector<int>> extra(w.out.individuals.size());
  for (std::size_t i = 0; i < w.built.size(); ++i) {
    const int family = static_cast<int>(i);
    for (int r : {w.built[i].a, w.built[i].b}) {
      if (r != 0 && w.own[r] != family)
        extra[individual(w, r)].push_back(family);
    }
  }
  std::vector<int> number(w.built.size(), -1);
  std::vector<int> order;
  for (std::size_t p = 0; p < w.out.individuals.size(); ++p) {
    RecordIndividual& person = w.out.individuals[p];
    std::vector<int> mine, others;
    for (int k = 0; k < person.record_count; ++k) {
      int f = w.own[person.first_record + k];
      if (f >= 0) (w.built[f].married ? mine : others).push_back(f);
    }
    for (int f : extra[p]) (w.built[f].married ? mine : others).push_back(f);
    // Which record, if any, a family that is no marriage belongs to does
    // not come back: those go in the order they were found.
    std::sort(others.begin(), others.end());
    mine.insert(mine.end(), others.begin(), others.end());
    for (int f : mine) {
      if (std::find(person.families.begin(), person.families.end(), f) !=
          person.families.end()) {
        continue;
      }
      person.families.push_back(f);
      if (number[f] < 0) {
        number[f] = static_cast<int>(order.size());
        order.push_back(f);
      }
    }
  }
  for (RecordIndividual& person : w.out.individuals) {
    for (int& f : person.families) f = number[f];
    if (person.child_of >= 0) person.child_of = number[person.child_of];
  }
  for (int f : order) w.out.families.push_back(finished(w, w.built[f]));
}

RecordFamilies build(FamilyWork& w) {
  group_individuals(w);
  const int count = static_cast<int>(w.db.people.size());
  w.own.assign(count + 1, -1);
  for (int r = 1; r <= count; ++r) {
    int s = spouse_of(w, r);
    if (s != 0) w.own[r] = family_for(w, r, s);
  }
  add_children(w);
  for (int r = 1; r <= count; ++r) {
    if (spouse_of(w, r) != 0) continue;
    int single = find_single(w, r);
    if (single < 0 && is_lone_marriage(w, r)) {
      single = single_for(w, r, record(w, r).sex == '2');
    }
    w.own[r] = single;
  }
  for (int r = 1; r <= count; ++r) {
    if (w.own[r] >= 0 && (spouse_of(w, r) != 0 || is_lone_marriage(w, r)))
      w.built[w.own[r]].married = true;
  }
  list_families(w);
  return std::move(w.out);
}

}  // namespace

RecordFamilies record_families(const FamilyDatabase& db) {
  FamilyWork w{db, {}, {}, {}, {}, {}, {}};
  return build(w);
}

}  // namespace lin
