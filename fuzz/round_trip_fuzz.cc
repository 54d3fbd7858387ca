// libFuzzer target for the round trip: the input is imported as a GEDCOM
// file, the database written is exported in both versions, and each export
// imported again must give the same two files, byte for byte. A crash, a
// sanitizer report or a database that comes back changed is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "family/family_database.h"
#include "fuzz_work_folder.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/import.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "round_trip_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

std::string file_bytes(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Imports BYTES; the two files' bytes, or "" when the import refused them.
std::string imported(const std::string& bytes) {
  {
    std::ofstream out("in.ged", std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  std::filesystem::remove("LNACLE.DB1");
  std::filesystem::remove("LNACLE.DB2");
  lin::ImportOptions options;
  options.gedcom_path = "in.ged";
  options.replace = true;
  if (lin::import_gedcom(options).outcome != lin::ImportOutcome::kImported)
    return "";
  return file_bytes("LNACLE.DB1") + "|" + file_bytes("LNACLE.DB2");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("round_trip_fuzz", "lineacle-round-trip-fuzz",
                             true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string first =
      imported(std::string(reinterpret_cast<const char*>(data), size));
  if (first.empty()) return 0;
  const lin::FamilyDatabase db = lin::read_family();
  for (lin::GedcomVersion v :
       {lin::GedcomVersion::k551, lin::GedcomVersion::k70}) {
    const std::string again = imported(lin::export_gedcom(db, v).text);
    check(again == first,
          std::string("the database came back changed from the export in ") +
              (v == lin::GedcomVersion::k70 ? "7.0" : "5.5.1"));
  }
  return 0;
}
