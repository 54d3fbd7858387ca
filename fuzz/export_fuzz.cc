// libFuzzer target for the GEDCOM export: the input is split into the
// record images of LNACLE.DB1 and LNACLE.DB2 (its first two bytes,
// little-endian, give the length of the first), made into a database with
// what reading it guarantees (records numbered in order, every link and
// place within the files), and exported in both versions. A crash, a
// sanitizer report, a broken structure rule or a file the importer cannot
// read is a finding.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "family/family_database.h"
#include "gedcom/export_test_support.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_model.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "export_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  std::size_t first = data[0] | (static_cast<std::size_t>(data[1]) << 8);
  std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
  std::string people = bytes.substr(0, std::min(first, bytes.size()));
  std::string places = bytes.substr(people.size());

  lin::FamilyDatabase db;
  for (std::size_t i = 0; i + 20 <= places.size(); i += 20)
    db.places.push_back(places.substr(i, 20));
  const int place_count = static_cast<int>(db.places.size());
  const int count =
      static_cast<int>(std::min<std::size_t>(people.size() / 82, 999));
  for (int i = 0; i < count; ++i) {
    lin::PersonFields f = lin::decode_person_fields(
        lin::PersonRecord{people.substr(static_cast<std::size_t>(i) * 82, 82)});
    f.number = i + 1;
    for (int* link : {&f.father, &f.mother, &f.spouse})
      if (*link < 0 || *link > count) *link = 0;
    for (int* place : {&f.marriage_place, &f.birth_place, &f.death_place})
      if (*place < 0 || *place > place_count) *place = 0;
    db.people.push_back(f);
  }
  for (lin::GedcomVersion v :
       {lin::GedcomVersion::k551, lin::GedcomVersion::k70}) {
    lin::GedcomExport out = lin::export_gedcom(db, v);
    std::vector<std::string> faults = lin::structure_faults(out.text, v);
    check(faults.empty(), faults.empty() ? "" : faults.front());
    check(out.counts.individuals <= count, "more individuals than records");
    std::string error;
    lin::GedcomModel model = lin::parse_gedcom(out.text, error);
    check(error.empty(), "the importer cannot read the export: " + error);
    check(static_cast<long>(model.individuals.size()) == out.counts.individuals,
          "the importer finds another number of individuals");
    check(static_cast<long>(model.families.size()) == out.counts.families,
          "the importer finds another number of families");
  }
  return 0;
}
