// Speed and memory of the GEDCOM importer on generated files (lines of
// families, each individual with a name, sex, birth and death with dates and
// places, links and a note): decoding and reading the lines into the model,
// the whole import up to the records, the search for the default root, and
// the import as the program runs it from a file on disk to the written
// database at a small and a large size.
// (Peak memory of one import: /usr/bin/time -v lineacle-import on a file
// from this generator; the process figure here is the highest of all
// runs.)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dates/date_vocabulary.h"
#include "gedcom/charset.h"
#include "gedcom/gedcom_model.h"
#include "gedcom/import.h"
#include "gedcom/kinship_select.h"
#include "gedcom/record_builder.h"
#include "support/temp_folder.h"

namespace {

constexpr std::size_t kFileBytes = 50u << 20;

// Family k: the husband is the first son of family k - 1, the wife comes
// from outside, two children; so every individual has one family or two.
// About BYTES long, or PEOPLE individuals when given.
std::string generated_gedcom(std::size_t bytes, long people = 0) {
  std::string g = "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n";
  g.reserve((people > 0 ? static_cast<std::size_t>(people) * 330 : bytes) +
            4096);
  auto person = [&](const std::string& id, char sex, int year, long famc,
                    long fams) {
    g += "0 @" + id + "@ INDI\r\n1 NAME Given" + id + " Middle /Surname" +
         std::to_string(year % 997) + "/\r\n1 SEX ";
    g += sex;
    g += "\r\n1 BIRT\r\n2 DATE " + std::to_string(1 + year % 28) + " " +
         std::string(lin::kMonths[year % 12].code) + " " +
         std::to_string(1500 + year % 500) + "\r\n2 PLAC Town" +
         std::to_string(year % 5000) +
         ", County, State, Country\r\n1 DEAT\r\n2 DATE ABT " +
         std::to_string(1560 + year % 500) + "\r\n2 PLAC München, Bayern\r\n";
    if (famc >= 0) g += "1 FAMC @F" + std::to_string(famc) + "@\r\n";
    if (fams >= 0) g += "1 FAMS @F" + std::to_string(fams) + "@\r\n";
    g += "1 NOTE A note of some length about this individual, as many\r\n"
         "2 CONT files carry them.\r\n";
  };
  long k = 0;
  std::string families;
  person("A0", 'M', 0, -1, 0);
  while (people > 0 ? 3 * k + 1 < people : g.size() + families.size() < bytes) {
    std::string n = std::to_string(k);
    person("W" + n, 'F', static_cast<int>(k) + 7, -1, k);
    person("A" + std::to_string(k + 1), 'M', static_cast<int>(k) + 3, k, k + 1);
    person("B" + n, 'F', static_cast<int>(k) + 5, k, -1);
    families += "0 @F" + n + "@ FAM\r\n1 HUSB @A" + n + "@\r\n1 WIFE @W" + n +
                "@\r\n1 CHIL @A" + std::to_string(k + 1) + "@\r\n1 CHIL @B" +
                n + "@\r\n1 MARR\r\n2 DATE " + std::to_string(1520 + k % 480) +
                "\r\n";
    ++k;
  }
  g += families;
  g += "0 TRLR\r\n";
  return g;
}

const std::string& test_file() {
  static const std::string file = generated_gedcom(kFileBytes);
  return file;
}

double peak_rss_mb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ParseGedcom(benchmark::State& state) {
  const std::string& file = test_file();
  std::size_t individuals = 0;
  for (auto _ : state) {
    lin::DecodedText text = lin::decode_gedcom(file);
    std::string error;
    lin::GedcomModel model = lin::parse_gedcom(text.text, error);
    if (!error.empty()) state.SkipWithError(error.c_str());
    individuals = model.individuals.size();
    benchmark::DoNotOptimize(model.families.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
  state.counters["individuals"] = static_cast<double>(individuals);
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1048576.0;
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_ParseGedcom)->Unit(benchmark::kMillisecond);

void BM_ImportToRecords(benchmark::State& state) {
  const std::string& file = test_file();
  for (auto _ : state) {
    lin::DecodedText text = lin::decode_gedcom(file);
    std::string error;
    lin::GedcomModel model = lin::parse_gedcom(text.text, error);
    int root = static_cast<int>(model.individuals.size() / 2);
    lin::Selection selection = lin::select_individuals(model, root);
    lin::BuiltDatabase db = lin::build_records(model, selection);
    benchmark::DoNotOptimize(db.person_records.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
  state.counters["peak_rss_MB"] = peak_rss_mb();
}
BENCHMARK(BM_ImportToRecords)->Unit(benchmark::kMillisecond);

// The search for the default root of the generated file (all of its
// individuals do not fit): bounds for every line, then the lines measured.
void BM_LargestDirectLine(benchmark::State& state) {
  const std::string& file = test_file();
  lin::DecodedText text = lin::decode_gedcom(file);
  std::string error;
  lin::GedcomModel model = lin::parse_gedcom(text.text, error);
  for (auto _ : state) {
    lin::LargestLine line = lin::largest_direct_line(model);
    benchmark::DoNotOptimize(line.size);
  }
  state.counters["individuals"] = static_cast<double>(model.individuals.size());
}
BENCHMARK(BM_LargestDirectLine)->Unit(benchmark::kMillisecond);

// File to database, as lineacle-import does it, at about ARG bytes.
void BM_ImportFile(benchmark::State& state) {
  const std::string file =
      generated_gedcom(static_cast<std::size_t>(state.range(0)));
  lin::TempFolder folder;
  lin::write_file("family.ged", file);
  lin::ImportOptions options;
  options.gedcom_path = "family.ged";
  options.replace = true;
  for (auto _ : state) {
    lin::ImportResult result = lin::import_gedcom(options);
    if (result.outcome != lin::ImportOutcome::kImported) {
      state.SkipWithError(result.message.c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1048576.0;
}
BENCHMARK(BM_ImportFile)
    ->Arg(876 << 10)
    ->Arg(84 << 20)
    ->Unit(benchmark::kMillisecond);

// FILE imported again and again into the store and the view of one folder,
// as lineacle-import --force does it: each import replaces the last.
void import_again(benchmark::State& state, const std::string& file) {
  lin::TempFolder folder;
  lin::write_file("family.ged", file);
  lin::ImportOptions options;
  options.gedcom_path = "family.ged";
  options.replace = true;
  long people = 0;
  for (auto _ : state) {
    lin::ImportResult result = lin::import_gedcom(options);
    if (result.outcome != lin::ImportOutcome::kImported) {
      state.SkipWithError(result.message.c_str());
      break;
    }
    people = result.summary.store.people;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(file.size()));
  state.counters["people"] = static_cast<double>(people);
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1048576.0;
  state.counters["peak_rss_MB"] = peak_rss_mb();
}

// Generated trees of ARG individuals.
void BM_ImportPeople(benchmark::State& state) {
  import_again(state, generated_gedcom(0, state.range(0)));
}
BENCHMARK(BM_ImportPeople)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// Gramps' example tree, exported by Gramps to the GEDCOM file that
// LINEACLE_GRAMPS_GEDCOM names (HOME=$(mktemp -d) gramps -y -C ex -i
// /usr/share/doc/gramps/example/gramps/example.gramps -e out.ged); never
// kept in the tree.
void BM_ImportGrampsExample(benchmark::State& state) {
  const char* path = std::getenv("LINEACLE_GRAMPS_GEDCOM");
  if (path == nullptr) {
    state.SkipWithError("set LINEACLE_GRAMPS_GEDCOM to Gramps' export");
    return;
  }
  import_again(state, lin::read_file(path));
}
BENCHMARK(BM_ImportGrampsExample)->Unit(benchmark::kMillisecond);

}  // namespace
