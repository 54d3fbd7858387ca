#include "gedcom/record_families.h"

#include <algorithm>
#include <map>
#include <utility>

namespace lin {

namespace {

struct Building {
  int a = 0;  // partner records: a alone, or a < b
  int b = 0;
  int father = 0;  // the partner the first child names as father
  bool has_children = false;
  std::vector<int> children;
};

class Builder {
 public:
  explicit Builder(const FamilyDatabase& db) : db_(db) {}

  RecordFamilies build();

 private:
  const PersonFields& record(int r) const { return db_.people[r - 1]; }
  int individual(int r) const { return out_.individual_of[r]; }
  // SPOUSE of record R, or 0 when it names none or R's own individual.
  int spouse_of(int r) const {
    int s = record(r).spouse;
    return s > 0 && individual(s) != individual(r) ? s : 0;
  }
  int family_for(int x, int y);
  int find_family(int x, int y) const;
  int couple_of(int person_a, int person_b) const;
  void group_individuals();
  void add_children();
  void list_families();
  RecordFamily finished(const Building& f) const;

  const FamilyDatabase& db_;
  RecordFamilies out_;
  std::vector<Building> built_;
  std::map<std::pair<int, int>, int> by_partners_;
  std::vector<int> own_;  // by record: the record's own family, or -1
};

std::pair<int, int> partners_key(int x, int y) {
  if (x == 0 || y == 0) return {std::max(x, y), 0};
  return {std::min(x, y), std::max(x, y)};
}

int Builder::find_family(int x, int y) const {
  auto it = by_partners_.find(partners_key(x, y));
  return it == by_partners_.end() ? -1 : it->second;
}

int Builder::family_for(int x, int y) {
  std::pair<int, int> key = partners_key(x, y);
  auto [it, added] =
      by_partners_.try_emplace(key, static_cast<int>(built_.size()));
  if (added) {
    Building f;
    f.a = key.first;
    f.b = key.second;
    built_.push_back(f);
  }
  return it->second;
}

// The family of a record of PERSON_A whose spouse is a record of PERSON_B,
// or of one of PERSON_B's whose spouse is PERSON_A's; -1 when none.
int Builder::couple_of(int person_a, int person_b) const {
  for (auto [from, to] : {std::pair{person_a, person_b}, {person_b, person_a}}) {
    const RecordIndividual& p = out_.individuals[from];
    for (int k = 0; k < p.record_count; ++k) {
      int r = p.first_record + k;
      int s = spouse_of(r);
      if (s != 0 && individual(s) == to) return own_[r];
    }
  }
  return -1;
}

void Builder::group_individuals() {
  const int count = static_cast<int>(db_.people.size());
  out_.individual_of.assign(count + 1, -1);
  for (int r = 1; r <= count; ++r) {
    if (r > 1 && record(r).marriage_sequence > '1') {
      ++out_.individuals.back().record_count;
    } else {
      RecordIndividual p;
      p.first_record = r;
      out_.individuals.push_back(p);
    }
    out_.individual_of[r] = static_cast<int>(out_.individuals.size()) - 1;
  }
}

void Builder::add_children() {
  for (std::size_t c = 0; c < out_.individuals.size(); ++c) {
    RecordIndividual& child = out_.individuals[c];
    const PersonFields& first = record(child.first_record);
    int father = first.father;
    int mother = first.mother;
    const int self = static_cast<int>(c);
    if (father > 0 && individual(father) == self) father = 0;
    if (mother > 0 && individual(mother) == self) mother = 0;
    if (mother == father) mother = 0;
    if (father == 0 && mother == 0) continue;
    int family = -1;
    int named_father = father;
    if (father != 0 && mother != 0) {
      family = find_family(father, mother);
      if (family < 0) {
        family = couple_of(individual(father), individual(mother));
        if (family >= 0) {
          const Building& f = built_[family];
          named_father = individual(f.a) == individual(father) ? f.a : f.b;
        }
      }
      if (family < 0) family = family_for(father, mother);
    } else {
      family = family_for(father != 0 ? father : mother, 0);
    }
    Building& f = built_[family];
    if (!f.has_children) {
      f.has_children = true;
      f.father = named_father;
    }
    f.children.push_back(self);
    child.child_of = family;
  }
}

// Each individual's families in order, and the families numbered by it.
void Builder::list_families() {
  std::vector<std::vector<int>> extra(out_.individuals.size());
  for (std::size_t i = 0; i < built_.size(); ++i) {
    const int family = static_cast<int>(i);
    for (int r : {built_[i].a, built_[i].b}) {
      if (r != 0 && own_[r] != family) extra[individual(r)].push_back(family);
    }
  }
  std::vector<int> number(built_.size(), -1);
  std::vector<int> order;
  for (std::size_t p = 0; p < out_.individuals.size(); ++p) {
    RecordIndividual& person = out_.individuals[p];
    std::vector<int> mine;
    for (int k = 0; k < person.record_count; ++k) {
      int f = own_[person.first_record + k];
      if (f >= 0) mine.push_back(f);
    }
    mine.insert(mine.end(), extra[p].begin(), extra[p].end());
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
  for (RecordIndividual& person : out_.individuals) {
    for (int& f : person.families) f = number[f];
    if (person.child_of >= 0) person.child_of = number[person.child_of];
  }
  for (int f : order) out_.families.push_back(finished(built_[f]));
}

RecordFamily Builder::finished(const Building& f) const {
  RecordFamily out;
  out.children = f.children;
  if (f.has_children) {
    out.husband = f.father;
    out.wife = f.father == f.a ? f.b : f.a;
  } else if (f.b == 0) {
    (record(f.a).sex == '2' ? out.wife : out.husband) = f.a;
  } else {
    char sa = record(f.a).sex;
    char sb = record(f.b).sex;
    bool swap = (sb == '1' && sa != '1') || (sa == '2' && sb != '2');
    out.husband = swap ? f.b : f.a;
    out.wife = swap ? f.a : f.b;
  }
  const int family = static_cast<int>(&f - built_.data());
  for (int r : {f.a, f.b}) {
    if (r == 0 || own_[r] != family) continue;
    const PersonFields& p = record(r);
    if (out.marriage_date.empty() &&
        p.marriage_date.find_first_not_of(' ') != std::string::npos) {
      out.marriage_date = p.marriage_date;
    }
    if (out.marriage_place == 0) out.marriage_place = p.marriage_place;
  }
  return out;
}

RecordFamilies Builder::build() {
  group_individuals();
  const int count = static_cast<int>(db_.people.size());
  own_.assign(count + 1, -1);
  for (int r = 1; r <= count; ++r) {
    int s = spouse_of(r);
    if (s != 0) own_[r] = family_for(r, s);
  }
  add_children();
  for (int r = 1; r <= count; ++r) {
    if (spouse_of(r) != 0) continue;
    const PersonFields& p = record(r);
    int single = find_family(r, 0);
    bool married = p.marriage_date.find_first_not_of(' ') != std::string::npos ||
                   p.marriage_place != 0;
    if (single < 0 &&
        (married || out_.individuals[individual(r)].record_count > 1)) {
      single = family_for(r, 0);
    }
    own_[r] = single;
  }
  list_families();
  return std::move(out_);
}

}  // namespace

RecordFamilies record_families(const FamilyDatabase& db) {
  return Builder(db).build();
}

}  // namespace lin
