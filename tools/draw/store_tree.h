// The family of the family store LNACLE.TREE made into the drawn charts'
// model, read by need: only the people a chart reaches from its root are
// read, so that a chart of a store of any size costs what the chart shows.
// Names, dates and places are the store's, whole: never cut to the chart
// files' widths.
#pragma once

#include <array>
#include <unordered_map>
#include <vector>

#include "draw/family_tree.h"
#include "relations/store_graph.h"
#include "store/family_walk.h"
#include "store/store_records.h"

namespace lin {

class Store;

class StoreTreeReader {
 public:
  // Reads STORE as one commit left it for the reader's life.
  // REQUIRES: STORE outlives the reader and nothing writes it meanwhile.
  explicit StoreTreeReader(Store& store);

  // The person of individual ID in the tree, read when first asked for. A
  // person's identifier is the store's (the GEDCOM xref, "I42"); their name
  // the first name as written, without the slashes around the surname,
  // parted into given names and the surname (with what follows it, such as
  // "Jr.") at those slashes, or by the name's stored parts; their birth
  // the first birth (else christening or baptism) with its date as
  // written and its place in full; their death the first death (else
  // burial or cremation) likewise.
  int person(RecordId id);

  // PERSON's parents and theirs, GENERATIONS - 1 generations up (the
  // person's own counted): each individual's father and mother as the
  // relationship search takes them (the first family they are a child of
  // by birth, else the first at all), with that family.
  void add_ancestors(RecordId person, int generations);
  // PERSON's families as a partner, with their partners and children in
  // the family's order, and so on down GENERATIONS - 1 generations (0: all
  // there are). A partner's other families are not read.
  void add_descendants(RecordId person, int generations);
  // PERSON's families as a partner, with their partners but no children.
  void add_partners(RecordId person);
  // The line of descent LINE from TOP (an individual, or the father and
  // mother of a couple; 0 for none) down to its last individual: each one's
  // parents as far as they are the top or the one before on the line.
  void add_line(const std::array<RecordId, 2>& top,
                const std::vector<RecordId>& line);

  const FamilyTree& tree() const { return tree_; }
  // The store's individual behind person INDEX of the tree.
  RecordId id_of(int index) const { return ids_[index]; }
  StoreGraph& graph() { return graph_; }

 private:
  int family(RecordId id);
  void link_child(int family, int child);
  void complete_family(int family);
  int birth_family(RecordId child, const Parents& p);
  void set_parents(RecordId child, const Parents& p);
  void add_parents(RecordId child);
  void order_families(RecordId id);

  Store& store_;
  FamilyWalk walk_;
  StoreGraph graph_;
  FamilyTree tree_;
  std::vector<RecordId> ids_;
  std::unordered_map<RecordId, int> person_of_;
  std::unordered_map<RecordId, int> family_of_;
  std::vector<RecordId> family_ids_;
  std::vector<bool> family_complete_;
  // The most generations each individual's ancestors and descendants have
  // been read for, so that pedigree collapse reads no one twice.
  std::unordered_map<RecordId, int> ancestors_read_, descendants_read_;
};

}  // namespace lin
