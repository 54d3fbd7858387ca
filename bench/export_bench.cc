// Speed of the GEDCOM export: a full database of 999 records (in memory,
// and from the files to the finished GEDCOM file), and the round trip's
// import and export together on a generated file of about 20 MB, of which
// the import keeps the 999 records' worth nearest the middle.
#include <benchmark/benchmark.h>

#include <string>

#include "dates/date_vocabulary.h"
#include "family/family_database.h"
#include "gedcom/charset.h"
#include "gedcom/database_export.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_model.h"
#include "gedcom/kinship_select.h"
#include "gedcom/record_builder.h"
#include "support/temp_folder.h"

namespace {

// The month of number K % 12, as a record keeps it ("Jan").
std::string month(long k) {
  return lin::stored_month(lin::kMonths[k % 12].code);
}

std::string year_field(const std::string& head, int year) {
  return head + std::to_string(year);
}

// 999 records in families of a couple and their children, four of them
// married again, with dates of every form and 60 places.
lin::FamilyDatabase full_database() {
  lin::FamilyDatabase db;
  for (int p = 1; p <= 60; ++p)
    db.places.push_back("Town " + std::to_string(p));
  int n = 0;
  auto add = [&](lin::PersonFields f) {
    f.number = ++n;
    db.people.push_back(f);
    return n;
  };
  int couple_husband = 0, couple_wife = 0;
  while (n + 4 <= 999) {
    int k = n;
    lin::PersonFields h;
    h.sex = '1';
    h.name =
        "Surname" + std::to_string(k % 97) + ", Given " + std::to_string(k);
    h.birth_date = " " + std::to_string(1 + k % 9) + month(k) +
                   std::to_string(1700 + k % 200);
    h.birth_place = 1 + k % 60;
    h.death_date = year_field("abt. ", 1760 + k % 200);
    h.death_place = 1 + (k * 7) % 60;
    h.father = couple_husband;
    h.mother = couple_wife;
    h.spouse = n + 2;
    h.marriage_date = "  " + month(k) + std::to_string(1725 + k % 200);
    h.marriage_place = 1 + (k * 3) % 60;
    int husband = add(h);
    lin::PersonFields w = h;
    w.sex = '2';
    w.name = "Other" + std::to_string(k % 89) + ", Wife " + std::to_string(k);
    w.father = w.mother = 0;
    w.spouse = husband;
    w.birth_date = "  AFT" + std::to_string(1700 + k % 200);
    int wife = add(w);
    lin::PersonFields c = h;
    c.father = husband;
    c.mother = wife;
    c.spouse = 0;
    c.marriage_date.clear();
    c.marriage_place = 0;
    c.birth_date = "1880-1890";
    add(c);
    c.sex = '2';
    c.birth_date = "chr. 1885";
    add(c);
    couple_husband = husband;
    couple_wife = wife;
  }
  lin::PersonFields single;
  single.name = "Single, One";
  while (n < 999) add(single);
  return db;
}

void BM_Export999Records(benchmark::State& state) {
  const lin::FamilyDatabase db = full_database();
  std::size_t bytes = 0;
  for (auto _ : state) {
    lin::GedcomExport out = lin::export_gedcom(db, lin::GedcomVersion::k551);
    bytes = out.text.size();
    benchmark::DoNotOptimize(out.text.data());
  }
  state.counters["records"] = static_cast<double>(db.people.size());
  state.counters["gedcom_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_Export999Records)->Unit(benchmark::kMicrosecond);

// From LNACLE.DB1 and LNACLE.DB2 to the GEDCOM file in place, synced.
void BM_ExportDatabaseFile999(benchmark::State& state) {
  lin::TempFolder folder;
  lin::write_family(full_database());
  lin::ExportRequest request;
  request.path = "out.ged";
  request.replace = true;
  for (auto _ : state) {
    lin::ExportResult r = lin::export_database(request);
    if (r.outcome != lin::ExportOutcome::kExported)
      state.SkipWithError(r.message.c_str());
  }
}
BENCHMARK(BM_ExportDatabaseFile999)->Unit(benchmark::kMicrosecond);

// A line of families: each husband the son of the family before.
std::string generated_gedcom(std::size_t bytes) {
  std::string g = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
  g.reserve(bytes + 4096);
  std::string families;
  auto person = [&](const std::string& id, char sex, long k, long famc,
                    long fams) {
    g += "0 @" + id + "@ INDI\n1 NAME Given" + id + " /Surname" +
         std::to_string(k % 991) + "/\n1 SEX ";
    g += sex;
    g += "\n1 BIRT\n2 DATE " + std::to_string(1 + k % 28) + " " + month(k) +
         " " + std::to_string(1500 + k % 500) + "\n2 PLAC Town" +
         std::to_string(k % 3000) + ", County, Country\n1 DEAT\n2 DATE ABT " +
         std::to_string(1560 + k % 500) + "\n";
    if (famc >= 0) g += "1 FAMC @F" + std::to_string(famc) + "@\n";
    if (fams >= 0) g += "1 FAMS @F" + std::to_string(fams) + "@\n";
  };
  long k = 0;
  person("A0", 'M', 0, -1, 0);
  while (g.size() + families.size() < bytes) {
    std::string n = std::to_string(k);
    person("W" + n, 'F', k + 7, -1, k);
    person("A" + std::to_string(k + 1), 'M', k + 3, k, k + 1);
    person("B" + n, 'F', k + 5, k, -1);
    families += "0 @F" + n + "@ FAM\n1 HUSB @A" + n + "@\n1 WIFE @W" + n +
                "@\n1 CHIL @A" + std::to_string(k + 1) + "@\n1 CHIL @B" + n +
                "@\n1 MARR\n2 DATE " + std::to_string(1520 + k % 480) + "\n";
    ++k;
  }
  return g + families + "0 TRLR\n";
}

void BM_ImportAndExport20MB(benchmark::State& state) {
  static const std::string file = generated_gedcom(20u << 20);
  for (auto _ : state) {
    lin::DecodedText text = lin::decode_gedcom(file);
    std::string error;
    lin::GedcomModel model = lin::parse_gedcom(text.text, error);
    lin::Selection selection = lin::select_individuals(
        model, static_cast<int>(model.individuals.size() / 2));
    lin::BuiltDatabase built = lin::build_records(model, selection);
    lin::FamilyDatabase db;
    for (const std::string& r : built.person_records)
      db.people.push_back(lin::decode_person_fields(lin::PersonRecord{r}));
    db.places = built.place_records;
    lin::GedcomExport out = lin::export_gedcom(db, lin::GedcomVersion::k70);
    benchmark::DoNotOptimize(out.text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1048576.0;
}
BENCHMARK(BM_ImportAndExport20MB)->Unit(benchmark::kMillisecond);

}  // namespace
