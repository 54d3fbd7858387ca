#include "view/chart_files_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include "db/database_files.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/record_families.h"
#include "gedcom/store_import.h"
#include "store/family_load.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "store/view_stamp.h"

namespace lin {

namespace {

bool store_there() {
  struct stat st {};
  return ::lstat(kStoreFileName, &st) == 0 &&
         (!S_ISREG(st.st_mode) || st.st_size > 0);
}

void remove_store() {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
    ::unlink((std::string(kStoreFileName) + suffix).c_str());
  }
}

}  // namespace

bool chart_files_without_store() {
  return database_exists() && !store_there();
}

ChartFilesTaken take_chart_files_into_store() {
  ChartFilesTaken taken;
  if (!chart_files_without_store()) return taken;
  const FamilyDatabase db = read_family();
  if (db.people.empty()) return taken;
  // The files as GEDCOM, which the store takes as an import takes a file:
  // the exporter writes every field of every record, and a further-marriage
  // record as its individual's family.
  const GedcomExport exported = export_gedcom(db, GedcomVersion::k551);
  const RecordFamilies families = record_families(db);
  try {
    Store store(kStoreFileName);
    FamilyLoad load(store);
    Transaction& tx = load.transaction();
    const StoreImport imported =
        import_into_store(tx, exported.text, /*version_70=*/false);
    if (imported.people.size() != families.individuals.size()) {
      throw StoreError(StoreFault::kInvalid,
                       std::string(kStoreFileName) +
                           ": the chart files and the store read different "
                           "individuals");
    }
    std::vector<RecordId> map(db.people.size(), 0);
    for (std::size_t r = 1; r < families.individual_of.size(); ++r) {
      const int individual = families.individual_of[r];
      if (individual >= 0 && r - 1 < map.size()) {
        map[r - 1] = imported.people[static_cast<std::size_t>(individual)];
      }
    }
    write_view_map(tx, map);
    write_meta(tx, kViewRootKey, "I1");
    write_meta(tx, kViewStampKey,
               view_fingerprint(db.individuals_bytes, db.places_bytes));
    load.commit();
  } catch (...) {
    remove_store();
    throw;
  }
  taken.made = true;
  taken.individuals = static_cast<long>(families.individuals.size());
  taken.families = static_cast<long>(families.families.size());
  taken.message = std::string(kStoreFileName) +
                  ": the family store was made from " + kIndividualsFileName +
                  " and " + kPlaceFileName + " (" +
                  std::to_string(taken.individuals) +
                  (taken.individuals == 1 ? " individual, " : " individuals, ") +
                  std::to_string(taken.families) +
                  (taken.families == 1 ? " family" : " families") +
                  "); they are its chart view";
  return taken;
}

}  // namespace lin
