#include "store/family_walk.h"

#include <algorithm>

#include "store/store.h"
#include "store/transaction.h"

namespace lin {

namespace {

// Each read from one covering index alone: the table's rows are never
// visited (link_person and link_family hold every column asked for).
constexpr char kFamiliesOf[] =
    "SELECT family, role, pedigree FROM link WHERE person = ? "
    "ORDER BY person_position";
// The family's links in the table's order (by sid), put in the family's
// order here.
constexpr char kMembersOf[] =
    "SELECT person, role, pedigree, family_position FROM link "
    "WHERE family = ?";
constexpr char kSexOf[] = "SELECT sex FROM record WHERE id = ?";

void add_once(std::vector<RecordId>& list, RecordId id) {
  if (std::find(list.begin(), list.end(), id) == list.end()) {
    list.push_back(id);
  }
}

}  // namespace

FamilyWalk::FamilyWalk(Store& store)
    : store_(store), snapshot_(std::make_unique<ReadTransaction>(store)) {
  store.need_indexes();
}

FamilyWalk::~FamilyWalk() = default;

std::uint16_t FamilyWalk::pedigree_index(std::string_view text) {
  if (text.empty()) return 0;
  for (std::size_t i = 1; i < pedigrees_.size(); ++i) {
    if (pedigrees_[i] == text) return static_cast<std::uint16_t>(i);
  }
  pedigrees_.emplace_back(text);
  return static_cast<std::uint16_t>(pedigrees_.size() - 1);
}

const std::string& FamilyWalk::pedigree(std::uint16_t index) const {
  return index < pedigrees_.size() ? pedigrees_[index] : pedigrees_[0];
}

std::span<const GraphFamily> FamilyWalk::families_of(RecordId person) {
  auto [at, added] = families_.try_emplace(person);
  if (added) {
    Statement& q = store_.statement(kFamiliesOf);
    q.bind(1, person);
    while (q.step()) {
      at->second.push_back({q.integer(0), static_cast<LinkRole>(q.integer(1)),
                            pedigree_index(q.text(2))});
    }
  }
  return at->second;
}

std::span<const GraphMember> FamilyWalk::members_of(RecordId family) {
  auto [at, added] = members_.try_emplace(family);
  if (added) {
    std::vector<std::pair<std::int64_t, GraphMember>> rows;
    Statement& q = store_.statement(kMembersOf);
    q.bind(1, family);
    while (q.step()) {
      rows.push_back({q.integer(3),
                      {q.integer(0), static_cast<LinkRole>(q.integer(1)),
                       pedigree_index(q.text(2))}});
    }
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    at->second.reserve(rows.size());
    for (const auto& row : rows) at->second.push_back(row.second);
  }
  return at->second;
}

const Kin& FamilyWalk::kin_of(RecordId person) {
  auto found = kin_.find(person);
  if (found != kin_.end()) return found->second;
  Kin kin;
  for (const GraphFamily& f : families_of(person)) {
    const bool as_child = f.role == LinkRole::kChild;
    for (const GraphMember& m : members_of(f.family)) {
      if (m.person == person) continue;
      const bool partner = m.role != LinkRole::kChild;
      if (as_child) {
        if (partner) add_once(kin.parents, m.person);
      } else {
        add_once(partner ? kin.partners : kin.children, m.person);
      }
    }
  }
  return kin_.emplace(person, std::move(kin)).first->second;
}

char FamilyWalk::sex_of(RecordId person) {
  auto [at, added] = sex_.try_emplace(person, ' ');
  if (added) {
    Statement& q = store_.statement(kSexOf);
    q.bind(1, person);
    if (q.step()) {
      std::string_view sex = q.text(0);
      if (!sex.empty()) at->second = sex[0];
    }
    q.reset();
  }
  return at->second;
}

}  // namespace lin
