// Walking the family by need: the families, parents, partners and children
// of one individual at a time, read from the links' covering indexes when
// first asked for and kept for the rest of the walk. For the searches and
// the chart view that visit some thousands of a family's people out of
// hundreds of thousands, where reading the whole link graph (link_graph.h)
// costs more than the walk.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/link_graph.h"
#include "store/store_records.h"

namespace lin {

class ReadTransaction;
class Store;

// An individual's nearest kin, each list in the family's order (parents
// from the families they are a child of, in the individual's order; then
// partners, then children, from the families they are a partner in) and
// without repeats.
struct Kin {
  std::vector<RecordId> parents, partners, children;
};

class FamilyWalk {
 public:
  // Reads STORE as one commit left it for the walk's life (its own read
  // transaction, unless STORE is in a transaction already, whose state it
  // then reads). REQUIRES: STORE outlives the walk, and nothing writes the
  // family through STORE while it lasts.
  explicit FamilyWalk(Store& store);
  ~FamilyWalk();
  FamilyWalk(const FamilyWalk&) = delete;
  FamilyWalk& operator=(const FamilyWalk&) = delete;

  // The families PERSON is a partner or child in, in PERSON's order, with
  // its role there and the pedigree of its link (an index into
  // pedigree()). Empty for an id that is no individual with links. The
  // span stays valid for the walk's life.
  std::span<const GraphFamily> families_of(RecordId person);
  // The partners and children of FAMILY in the family's order.
  std::span<const GraphMember> members_of(RecordId family);
  // The parents, partners and children of PERSON.
  const Kin& kin_of(RecordId person);
  // PERSON's sex as its first byte ("M" -> 'M'), ' ' when none is stated
  // or there is no such record.
  char sex_of(RecordId person);
  // A pedigree text by its index ("" for 0).
  const std::string& pedigree(std::uint16_t index) const;

  // How many individuals and families have been read so far.
  std::size_t people_read() const { return families_.size(); }
  std::size_t families_read() const { return members_.size(); }

 private:
  std::uint16_t pedigree_index(std::string_view text);

  Store& store_;
  std::unique_ptr<ReadTransaction> snapshot_;
  std::unordered_map<RecordId, std::vector<GraphFamily>> families_;
  std::unordered_map<RecordId, std::vector<GraphMember>> members_;
  std::unordered_map<RecordId, Kin> kin_;
  std::unordered_map<RecordId, char> sex_;
  std::vector<std::string> pedigrees_{std::string()};
};

}  // namespace lin
