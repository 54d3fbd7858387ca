// Time to build and emit every line of each lineage chart on a database of
// 999 individuals, with the pause off and a platform that answers the final
// wait at once, so no key wait is measured. Each case is checked once with
// the report file on before it is timed with it off.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench_support.h"
#include "charts/ancestors.h"
#include "charts/descendants.h"
#include "charts/family_group.h"
#include "charts/pedigree.h"
#include "db/database.h"
#include "db/person_record.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

enum class Shape {
  kAncestorHeap,    // n's parents are 2n and 2n + 1: 1 has every ancestor
  kDescendantTree,  // n's father is n / 2: everyone descends from 1
  kLargeFamily,     // 1 and 2 with the twelve children 3-14
};

void write_database(Shape shape) {
  std::ofstream out("LNACLE.DB1", std::ios::binary);
  for (int n = 1; n <= lin::kMaxIndividuals; ++n) {
    lin::PersonFields p;
    p.number = n;
    p.sex = n % 2 == 1 ? '1' : '2';
    p.name = "PERSON NUMBER " + std::to_string(n);
    p.birth_date = "01JAN" + std::to_string(1000 + n);
    p.death_date = "31DEC" + std::to_string(1060 + n);
    p.marriage_date = "15JUN" + std::to_string(1025 + n);
    p.birth_place = n % 50 + 1;
    p.death_place = n % 40 + 1;
    p.marriage_place = n % 30 + 1;
    switch (shape) {
      case Shape::kAncestorHeap:
        if (2 * n <= lin::kMaxIndividuals) p.father = 2 * n;
        if (2 * n + 1 <= lin::kMaxIndividuals) p.mother = 2 * n + 1;
        break;
      case Shape::kDescendantTree:
        p.father = n / 2;
        break;
      case Shape::kLargeFamily:
        if (n == 1) p.spouse = 2;
        if (n == 2) p.spouse = 1;
        if (n >= 3 && n <= 14) {
          p.father = 1;
          p.mother = 2;
          p.spouse = 20 + n;
        }
        if (n >= 15) p.father = 15 + n % 7;  // strangers' families
        break;
    }
    out << lin::encode_person_record(p);
  }
  std::ofstream places("LNACLE.DB2", std::ios::binary);
  for (int k = 1; k <= 50; ++k) {
    places << lin::encode_place_record("PLACE " + std::to_string(k));
  }
}

// Lines of LNACLE.RPT.
long report_file_lines() {
  std::ifstream in("LNACLE.RPT", std::ios::binary);
  long lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

void run_chart(benchmark::State& state, Shape shape, void (*chart)(lin::State&),
               const char* generations, long expected_lines,
               bool dates = true) {
  lin::TempFolder folder;
  write_database(shape);
  lin::EscPlatform platform;
  lin::State s{platform};
  // Assigned as strings: GCC 12 misreads a literal assignment here (a false
  // -Wrestrict warning).
  s.settings.pause_on = std::string(1, 'N');
  s.settings.dates_on = std::string(1, dates ? 'Y' : 'N');
  s.settings.ids_on = std::string(1, 'Y');
  s.settings.generations_text = std::string(generations);
  lin::load_database(s);
  s.settings.selected_person = 1;

  s.settings.report_file_on = std::string(1, 'Y');
  s.report_file.open_append("LNACLE.RPT");
  chart(s);
  s.report_file.close();
  s.settings.report_file_on.clear();
  const long lines = report_file_lines();
  if (lines != expected_lines) {
    state.SkipWithError(
        ("the chart has " + std::to_string(lines) + " lines").c_str());
    return;
  }
  for (auto _ : state) {
    chart(s);
    benchmark::DoNotOptimize(s.screen.version());
  }
  state.counters["lines"] = static_cast<double>(lines);
}

// The heading has five lines with dates on, four without.
constexpr long kHeading = 5;
constexpr long kHeadingWithoutDates = 4;

void BM_PedigreeEightGenerationsWithDates(benchmark::State& state) {
  // 255 positions, a name line and a date line each.
  run_chart(state, Shape::kAncestorHeap, lin::pedigree_chart, "8",
            kHeading + 510);
}
BENCHMARK(BM_PedigreeEightGenerationsWithDates)->Unit(benchmark::kMicrosecond);

void BM_AncestorsElevenGenerations(benchmark::State& state) {
  // All 999 individuals are ancestors of 1 within eleven generations.
  run_chart(state, Shape::kAncestorHeap, lin::ancestors_chart, "11",
            kHeading + 4 + 999);
}
BENCHMARK(BM_AncestorsElevenGenerations)->Unit(benchmark::kMicrosecond);

// Without dates no record is read: the cost of the chart itself.
void BM_AncestorsElevenGenerationsWithoutDates(benchmark::State& state) {
  run_chart(state, Shape::kAncestorHeap, lin::ancestors_chart, "11",
            kHeadingWithoutDates + 4 + 999, false);
}
BENCHMARK(BM_AncestorsElevenGenerationsWithoutDates)
    ->Unit(benchmark::kMicrosecond);

void BM_DescendantsOfEveryone(benchmark::State& state) {
  run_chart(state, Shape::kDescendantTree, lin::descendants_chart, "4",
            kHeading + 4 + 999);
}
BENCHMARK(BM_DescendantsOfEveryone)->Unit(benchmark::kMicrosecond);

// Each line still reads its record once, for the marriage sequence.
void BM_DescendantsOfEveryoneWithoutDates(benchmark::State& state) {
  run_chart(state, Shape::kDescendantTree, lin::descendants_chart, "4",
            kHeadingWithoutDates + 4 + 999, false);
}
BENCHMARK(BM_DescendantsOfEveryoneWithoutDates)->Unit(benchmark::kMicrosecond);

void BM_FamilyOfTwelveChildren(benchmark::State& state) {
  run_chart(state, Shape::kLargeFamily, lin::family_group_sheet, "4",
            kHeading + 9 + 12 * 4);
}
BENCHMARK(BM_FamilyOfTwelveChildren)->Unit(benchmark::kMicrosecond);

}  // namespace
