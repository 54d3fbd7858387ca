// The family store read as the importer reads a GEDCOM file: the model the
// chart view is chosen, ordered and shortened from (gedcom/gedcom_model.h),
// made from the store's individuals, families, names, events and links
// instead of a file's lines, so that the view of a store made by an import
// is that import's view byte for byte.
#pragma once

#include <memory>
#include <vector>

#include "gedcom/gedcom_model.h"
#include "store/store_records.h"

namespace lin {

class Store;

struct StoreModel {
  GedcomModel model;
  // The store's record id of each of model.individuals, in their order.
  std::vector<RecordId> people;
};

// Every individual and family of STORE, in the store's order (the order of
// the file that was imported), read in one read transaction. What the
// model keeps of each is what a file's lines give it: the names and their
// ROMN and TRAN variants with their pieces, the sex, the first birth,
// death, christening (CHR, BAPM), burial (BURI, CREM) and marriage with a
// date (else the first with a place), and every link stated on either
// side, in the order of its line, resolved by the importer's own rules. A
// family record with nothing in it that only its members' links name (one
// the import made for them) is left to those rules too.
StoreModel read_store_model(Store& store);

// A part of the store read by need, for a view around one individual in a
// large family: the individuals made complete (with every family they are
// a partner or child in, and every link of those families), the members
// of those families met on the way, and the header. Its model is the
// whole store's model restricted to them, with the same links for the
// complete individuals and their families; the others are there only as
// those families' members. Reads STORE in one read transaction for its
// life (REQUIRES: nothing writes STORE through it meanwhile).
class StorePart {
 public:
  explicit StorePart(Store& store);
  ~StorePart();
  StorePart(const StorePart&) = delete;
  StorePart& operator=(const StorePart&) = delete;

  void complete(const std::vector<RecordId>& people);
  bool is_complete(RecordId person) const;
  // The part as the importer's model; names and events only for the
  // individuals of DETAILED (the others have none).
  StoreModel model(const std::vector<RecordId>& detailed);
  // How many individuals of the store have been read.
  std::size_t people_read() const;

  struct Rows;  // the rows read; read_store_model reads them all

 private:
  std::unique_ptr<Rows> rows_;
};

}  // namespace lin
