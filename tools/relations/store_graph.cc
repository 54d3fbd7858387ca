#include "relations/store_graph.h"

#include <algorithm>
#include <string_view>

namespace lin {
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

StoreGraph::StoreGraph(Store& store) : walk_(store) {}

Parents StoreGraph::parents_of(PersonId person) {
  RecordId family = 0;
  for (const GraphFamily& f : walk_.families_of(person)) {
    if (f.role != LinkRole::kChild) continue;
    if (by_birth(walk_.pedigree(f.pedigree))) {
      family = f.family;
      break;
    }
    if (family == 0) family = f.family;
  }
  Parents p;
  if (family == 0) return p;
  for (const GraphMember& m : walk_.members_of(family)) {
    if (m.role == LinkRole::kHusband && p.father == 0) p.father = m.person;
    if (m.role == LinkRole::kWife && p.mother == 0) p.mother = m.person;
  }
  if (p.father != 0 && p.mother != 0 && walk_.sex_of(p.father) == 'F' &&
      walk_.sex_of(p.mother) == 'M') {
    std::swap(p.father, p.mother);
  }
  if (p.father == p.mother) p.mother = 0;
  if (p.father == person) p.father = 0;
  if (p.mother == person) p.mother = 0;
  return p;
}

std::span<const PersonId> StoreGraph::partners_of(PersonId person) {
  auto [at, added] = partners_.try_emplace(person);
  if (added) {
    std::vector<PersonId>& list = at->second;
    const Kin& kin = walk_.kin_of(person);
    list.assign(kin.partners.begin(), kin.partners.end());
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    std::erase(list, person);
  }
  return at->second;
}

char StoreGraph::sex_of(PersonId person) {
  switch (walk_.sex_of(person)) {
    case 'M':
      return '1';
    case 'F':
      return '2';
    default:
      return ' ';
  }
}

}  // namespace lin
