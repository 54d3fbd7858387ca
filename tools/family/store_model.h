// The family store read as the importer reads a GEDCOM file: the model the
// chart view is chosen, ordered and shortened from (gedcom/gedcom_model.h),
// made from the store's individuals, families, names, events and links
// instead of a file's lines, so that the view of a store made by an import
// is that import's view byte for byte.
#pragma once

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

}  // namespace lin
