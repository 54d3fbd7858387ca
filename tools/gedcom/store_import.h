// A GEDCOM file into the family store, whole: every record and every line
// of it, each where the store models it (a name, an event, a citation...)
// or, where it models none, as an unknown structure in its place, so that
// an export gives back every line with its tag and value. doc/store.md
// says which line goes where.
#pragma once

#include <string_view>
#include <vector>

#include "store/store_records.h"

namespace lin {

class MappedFile;
class Transaction;

struct StoreImportCounts {
  long records = 0;  // the records written, the families made included
  long people = 0;
  long families = 0;  // of the file
  long headers = 0;
  // Pointers to no record, or to a record of another kind than the line
  // names: kept as unknown lines, with their pointer.
  long dangling_pointers = 0;
  // Records that came without an identifier, or with one an earlier record
  // already had, and got a new one.
  long new_identifiers = 0;
  // Family records made for identifiers that individuals' FAMS or FAMC
  // lines name but no record has.
  long made_families = 0;
};

struct StoreImport {
  StoreImportCounts counts;
  // The store's record id of each individual record of the file, in the
  // file's order: the same order as GedcomModel::individuals.
  std::vector<RecordId> people;
};

// Writes the records of TEXT (UTF-8, as the import decoded it) into TX,
// which holds an emptied family (a FamilyLoad's). Lines that cannot be
// read, and those under them, are passed over, as the import's own reading
// passes them over. VERSION_70: "@@" is read as 7.0 reads it (only a
// leading one stands for "@"), otherwise every "@@" is one "@".
// MAPPED, when TEXT lies in it, has the pages read given back as the
// reading goes on, so that a large file is not all in memory at once.
StoreImport import_into_store(Transaction& tx, std::string_view text,
                              bool version_70, MappedFile* mapped = nullptr);

}  // namespace lin
