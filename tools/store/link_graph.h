// The links of the whole family at once, compact and by record id: who
// the partners and children of every family are, in order, and the
// families of every individual. Read in one pass over two tables, for the
// chart view's choice of people and the searches that walk the family.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "store/store_records.h"

namespace lin {

class Store;

struct GraphMember {
  RecordId person = 0;
  LinkRole role = LinkRole::kChild;
  std::uint16_t pedigree = 0;  // into LinkGraph::pedigrees
};

struct GraphFamily {
  RecordId family = 0;
  LinkRole role = LinkRole::kChild;  // the individual's role in it
  std::uint16_t pedigree = 0;
};

struct LinkGraph {
  // Every vector indexed by record id has max_id + 1 entries.
  RecordId max_id = 0;
  // By record id: its kind as stored (0 where there is none) and an
  // individual's sex as its first byte (' ' for none).
  std::vector<std::uint8_t> kind;
  std::vector<char> sex;
  // Family f's partners and children, in the family's order, are
  // members[member_start[f]] up to members[member_start[f + 1]].
  std::vector<std::uint32_t> member_start;
  std::vector<GraphMember> members;
  // Individual p's families, in the individual's order, likewise.
  std::vector<std::uint32_t> family_start;
  std::vector<GraphFamily> families;
  // The pedigree texts met, [0] being "" (none stated).
  std::vector<std::string> pedigrees;
};

// Reads the graph in one read transaction.
LinkGraph read_link_graph(Store& store);

std::span<const GraphMember> members_of(const LinkGraph& g, RecordId family);
std::span<const GraphFamily> families_of(const LinkGraph& g, RecordId person);

}  // namespace lin
