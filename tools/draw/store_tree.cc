#include "draw/store_tree.h"

#include <algorithm>
#include <climits>
#include <deque>
#include <optional>
#include <string_view>
#include <utility>

#include "store/record_io.h"

namespace lin {

namespace {

// TEXT with its blanks run together and trimmed.
std::string tidied(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

// The name, its given names and its surname from NAME: parted at the
// slashes of the name as written ("John /Ash/ Jr."), else from its stored
// parts; a name of neither is one whole text.
void name_into(const Name& name, TreePerson& person) {
  const std::string& value = name.value;
  const std::size_t open = value.find('/');
  if (open != std::string::npos) {
    std::size_t close = value.find('/', open + 1);
    if (close == std::string::npos) close = value.size();
    const std::string before = tidied(value.substr(0, open));
    const std::string surname =
        tidied(value.substr(open + 1, close - open - 1));
    const std::string after =
        close < value.size() ? tidied(value.substr(close + 1)) : "";
    person.given = before;
    person.surname = joined(surname, after);
    person.name = joined(before, person.surname);
    return;
  }
  const std::string given = tidied(joined(name.name_prefix, name.given));
  const std::string surname =
      tidied(joined(joined(name.surname_prefix, name.surname), name.suffix));
  person.name = value.empty() ? joined(given, surname) : tidied(value);
  if (!given.empty() && !surname.empty()) {
    person.given = given;
    person.surname = surname;
  }
}

// The record's own first event of the tags TAGS, in the order of TAGS
// (the first tag's first event wins over the second tag's).
const Event* first_event(const StoreRecord& r,
                         std::initializer_list<std::string_view> tags) {
  for (std::string_view tag : tags) {
    for (const Event& e : r.events) {
      if (e.parent == 0 && e.tag == tag) return &e;
    }
  }
  return nullptr;
}

}  // namespace

StoreTreeReader::StoreTreeReader(Store& store)
    : store_(store), walk_(store), graph_(store) {}

int StoreTreeReader::person(RecordId id) {
  if (auto found = person_of_.find(id); found != person_of_.end()) {
    return found->second;
  }
  TreePerson p;
  if (const std::optional<StoreRecord> r = read_brief_record(store_, id)) {
    p.id = r->xref;
    for (const Name& n : r->names) {
      if (n.parent == 0) {
        name_into(n, p);
        break;
      }
    }
    if (!r->sex.empty()) {
      p.sex = r->sex[0] == 'M'   ? Sex::male
              : r->sex[0] == 'F' ? Sex::female
                                 : Sex::unknown;
    }
    if (const Event* e = first_event(*r, {"BIRT", "CHR", "BAPM"})) {
      p.birth_date = e->date;
      p.birth_place = e->place;
    }
    if (const Event* e = first_event(*r, {"DEAT", "BURI", "CREM"})) {
      p.death_date = e->date;
      p.death_place = e->place;
    }
  }
  const int index = static_cast<int>(tree_.people.size());
  tree_.people.push_back(std::move(p));
  ids_.push_back(id);
  person_of_.emplace(id, index);
  return index;
}

int StoreTreeReader::family(RecordId id) {
  if (auto found = family_of_.find(id); found != family_of_.end()) {
    return found->second;
  }
  // Husbands first, as the chart files put the father first.
  std::vector<RecordId> partners;
  for (LinkRole role : {LinkRole::kHusband, LinkRole::kWife}) {
    for (const GraphMember& m : walk_.members_of(id)) {
      if (m.role == role && partners.size() < 2 &&
          std::find(partners.begin(), partners.end(), m.person) ==
              partners.end()) {
        partners.push_back(m.person);
      }
    }
  }
  TreeFamily f;
  if (!partners.empty()) f.partner1 = person(partners[0]);
  if (partners.size() > 1) f.partner2 = person(partners[1]);
  const int index = static_cast<int>(tree_.families.size());
  tree_.families.push_back(f);
  family_ids_.push_back(id);
  family_complete_.push_back(false);
  family_of_.emplace(id, index);
  for (int partner : {f.partner1, f.partner2}) {
    if (partner != kNobody) tree_.people[partner].families.push_back(index);
  }
  return index;
}

void StoreTreeReader::link_child(int family, int child) {
  std::vector<int>& children = tree_.families[family].children;
  if (!family_complete_[family] &&
      std::find(children.begin(), children.end(), child) == children.end()) {
    children.push_back(child);
  }
}

void StoreTreeReader::complete_family(int family) {
  if (family_complete_[family]) return;
  std::vector<int> children;
  for (const GraphMember& m : walk_.members_of(family_ids_[family])) {
    if (m.role != LinkRole::kChild) continue;
    const int child = person(m.person);
    if (std::find(children.begin(), children.end(), child) == children.end()) {
      children.push_back(child);
    }
  }
  tree_.families[family].children = std::move(children);
  family_complete_[family] = true;
}

// The family that gives CHILD the parents P: of the families CHILD is a
// child in, the first with one of them as a partner; -1 for none.
int StoreTreeReader::birth_family(RecordId child, const Parents& p) {
  for (const GraphFamily& f : walk_.families_of(child)) {
    if (f.role != LinkRole::kChild) continue;
    for (const GraphMember& m : walk_.members_of(f.family)) {
      if (m.role != LinkRole::kChild && m.person != 0 &&
          (m.person == p.father || m.person == p.mother)) {
        return family(f.family);
      }
    }
  }
  return -1;
}

void StoreTreeReader::set_parents(RecordId child, const Parents& p) {
  const int me = person(child);
  const int father = p.father != 0 ? person(p.father) : kNobody;
  const int mother = p.mother != 0 ? person(p.mother) : kNobody;
  tree_.people[me].father = father;
  tree_.people[me].mother = mother;
  if (father == kNobody && mother == kNobody) return;
  const int f = birth_family(child, p);
  if (f >= 0) link_child(f, me);
}

namespace {

bool by_birth(std::string_view pedigree) {
  if (pedigree.empty()) return true;
  if (pedigree.size() != 5) return false;
  constexpr std::string_view kBirth = "birth";
  for (std::size_t k = 0; k < 5; ++k) {
    const char c = pedigree[k];
    if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != kBirth[k]) return false;
  }
  return true;
}

}  // namespace

// The rule of StoreGraph::parents_of, over this reader's own walk, with
// the sexes from the records read for the boxes: a chart of a thousand
// ancestors asks nothing twice.
void StoreTreeReader::add_parents(RecordId child) {
  RecordId chosen = 0;
  for (const GraphFamily& f : walk_.families_of(child)) {
    if (f.role != LinkRole::kChild) continue;
    if (by_birth(walk_.pedigree(f.pedigree))) {
      chosen = f.family;
      break;
    }
    if (chosen == 0) chosen = f.family;
  }
  if (chosen == 0) return;
  Parents p;
  for (const GraphMember& m : walk_.members_of(chosen)) {
    if (m.role == LinkRole::kHusband && p.father == 0) p.father = m.person;
    if (m.role == LinkRole::kWife && p.mother == 0) p.mother = m.person;
  }
  if (p.father != 0 && p.mother != 0 &&
      tree_.people[person(p.father)].sex == Sex::female &&
      tree_.people[person(p.mother)].sex == Sex::male) {
    std::swap(p.father, p.mother);
  }
  if (p.father == p.mother) p.mother = 0;
  if (p.father == child) p.father = 0;
  if (p.mother == child) p.mother = 0;
  const int me = person(child);
  tree_.people[me].father = p.father != 0 ? person(p.father) : kNobody;
  tree_.people[me].mother = p.mother != 0 ? person(p.mother) : kNobody;
  if (p.father != 0 || p.mother != 0) link_child(family(chosen), me);
}

void StoreTreeReader::add_ancestors(RecordId id, int generations) {
  person(id);
  if (generations <= 1) return;
  auto [read, added] = ancestors_read_.try_emplace(id, 0);
  if (!added && read->second >= generations) return;
  read->second = generations;
  add_parents(id);
  const TreePerson& me = tree_.people[person(id)];
  const int father = me.father, mother = me.mother;
  for (int parent : {father, mother}) {
    if (parent != kNobody) add_ancestors(ids_[parent], generations - 1);
  }
}

void StoreTreeReader::order_families(RecordId id) {
  // The families read before (as a partner's, or a parent's) first got
  // their place at the end: put the person's own order back.
  std::vector<int>& list = tree_.people[person(id)].families;
  std::vector<int> ordered;
  for (const GraphFamily& f : walk_.families_of(id)) {
    auto found = family_of_.find(f.family);
    if (f.role == LinkRole::kChild || found == family_of_.end()) continue;
    if (std::find(ordered.begin(), ordered.end(), found->second) ==
        ordered.end()) {
      ordered.push_back(found->second);
    }
  }
  for (int f : list) {
    if (std::find(ordered.begin(), ordered.end(), f) == ordered.end()) {
      ordered.push_back(f);
    }
  }
  list = std::move(ordered);
}

void StoreTreeReader::add_partners(RecordId id) {
  person(id);
  for (const GraphFamily& f : walk_.families_of(id)) {
    if (f.role != LinkRole::kChild) family(f.family);
  }
  order_families(id);
}

void StoreTreeReader::add_descendants(RecordId root, int generations) {
  // Breadth first, with a queue rather than recursion: a store may hold a
  // line of descent of any length.
  std::deque<std::pair<RecordId, int>> queue = {
      {root, generations == 0 ? INT_MAX : generations}};
  while (!queue.empty()) {
    const auto [id, left] = queue.front();
    queue.pop_front();
    person(id);
    auto [read, added] = descendants_read_.try_emplace(id, 0);
    if (!added && read->second >= left) continue;
    read->second = left;
    add_partners(id);
    if (left <= 1) continue;
    for (const GraphFamily& f : walk_.families_of(id)) {
      if (f.role == LinkRole::kChild) continue;
      const int index = family(f.family);
      complete_family(index);
      for (const GraphMember& m : walk_.members_of(f.family)) {
        if (m.role == LinkRole::kChild) {
          queue.emplace_back(m.person, left == INT_MAX ? INT_MAX : left - 1);
        }
      }
    }
  }
}

void StoreTreeReader::add_line(const std::array<RecordId, 2>& top,
                               const std::vector<RecordId>& line) {
  for (RecordId t : top) {
    if (t != 0) person(t);
  }
  for (std::size_t k = 0; k < line.size(); ++k) {
    Parents p = graph_.parents_of(line[k]);
    auto on_line = [&](RecordId parent) {
      if (parent == 0) return false;
      if (k > 0) return parent == line[k - 1];
      return parent == top[0] || parent == top[1];
    };
    if (!on_line(p.father)) p.father = 0;
    if (!on_line(p.mother)) p.mother = 0;
    set_parents(line[k], p);
  }
}

}  // namespace lin
