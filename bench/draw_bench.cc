// The drawn charts' layouts, timed without fonts: the fixed text measure of
// the tests stands in for the fonts, so what is timed is the geometry, the
// tidy tree and the fitting of every text; here the growth with the tree's
// size is what shows. Then a fan drawn whole in the process, with the fonts:
// shaping every text, laying out and writing the SVG or the PDF. The whole
// program on a real database, its start and its files included, is timed
// per process (see the closing figures). Last, the same charts read from a
// family store of 200,000 people: the people a chart reaches read by need,
// in the time of a run of the program from its opening of the store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "draw/chart_pdf.h"
#include "draw/descendants_layout.h"
#include "draw/draw_test_support.h"
#include "draw/fan_layout.h"
#include "draw/pedigree_layout.h"
#include "draw/store_tree.h"
#include "draw/svg_writer.h"
#include "draw/text_shaper.h"
#include "store/family_load.h"
#include "store/record_io.h"
#include "store/store.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace {

void BM_DescendantsLayout(benchmark::State& state) {
  const lin::FamilyTree tree =
      lin::generated_descendants(static_cast<int>(state.range(0)));
  lin::FixedMeasure measure;
  lin::ChartOptions options;
  options.generations = 0;
  std::size_t boxes = 0;
  for (auto _ : state) {
    const lin::ChartLayout layout =
        lin::descendants_layout(tree, 0, options, measure);
    boxes = layout.boxes.size();
    benchmark::DoNotOptimize(boxes);
  }
  state.counters["boxes"] = static_cast<double>(boxes);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DescendantsLayout)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_DescendantsSvg(benchmark::State& state) {
  const lin::FamilyTree tree = lin::generated_descendants(20000);
  lin::FixedMeasure measure;
  lin::ChartOptions options;
  options.generations = 0;
  const lin::ChartLayout layout =
      lin::descendants_layout(tree, 0, options, measure);
  for (auto _ : state) {
    const std::string svg = lin::chart_svg(layout);
    benchmark::DoNotOptimize(svg.data());
    state.counters["bytes"] = static_cast<double>(svg.size());
  }
}
BENCHMARK(BM_DescendantsSvg)->Unit(benchmark::kMillisecond);

void BM_FanLayoutTenGenerations(benchmark::State& state) {
  const lin::FamilyTree tree = lin::full_ancestry(999);
  lin::FixedMeasure measure;
  lin::ChartOptions options;
  options.generations = 10;
  for (auto _ : state) {
    const lin::ChartLayout layout = lin::fan_layout(tree, 0, options, measure);
    benchmark::DoNotOptimize(layout.texts.size());
  }
}
BENCHMARK(BM_FanLayoutTenGenerations)->Unit(benchmark::kMillisecond);

void BM_PedigreeLayoutEightGenerations(benchmark::State& state) {
  const lin::FamilyTree tree = lin::full_ancestry(999);
  lin::FixedMeasure measure;
  lin::ChartOptions options;
  options.generations = 8;
  for (auto _ : state) {
    const lin::ChartLayout layout =
        lin::pedigree_layout(tree, 0, options, measure);
    benchmark::DoNotOptimize(layout.boxes.size());
  }
}
BENCHMARK(BM_PedigreeLayoutEightGenerations)->Unit(benchmark::kMillisecond);

// A fresh shaper each time, as each run of the program has.
void draw_fan(benchmark::State& state, bool pdf) {
  const lin::FamilyTree tree = lin::full_ancestry(999);
  lin::ChartOptions options;
  options.generations = 10;
  std::size_t bytes = 0;
  for (auto _ : state) {
    lin::TextShaper text;
    const lin::ChartLayout layout = lin::fan_layout(tree, 0, options, text);
    const std::string file =
        pdf ? lin::chart_pdf(layout, {}, text) : lin::chart_svg(layout);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_FanSvgTenGenerationsWithFonts(benchmark::State& state) {
  draw_fan(state, false);
}
BENCHMARK(BM_FanSvgTenGenerationsWithFonts)->Unit(benchmark::kMillisecond);

void BM_FanPdfTenGenerationsWithFonts(benchmark::State& state) {
  draw_fan(state, true);
}
BENCHMARK(BM_FanPdfTenGenerationsWithFonts)->Unit(benchmark::kMillisecond);

// A generated store of 200,000 people, made once per run and removed with
// its folder when the run ends.
struct BigStore {
  std::string folder;
  BigStore() {
    const std::string name = lin::folder_until_exit();
    folder = name;
    lin::Store store(lin::store_path(folder), {.durable = false});
    lin::FamilyLoad load(store);
    lin::generate_store_tree(load.transaction(), 200000);
    load.commit();
  }
  ~BigStore() { std::filesystem::remove_all(folder); }
};

const std::string& big_store_path() {
  static BigStore made;
  static const std::string path = lin::store_path(made.folder);
  return path;
}

// range(0): 0 the tree read alone, 1 and the SVG, 2 and the PDF; range(1):
// the chart, 0 a 10-generation fan, 1 an 8-generation pedigree. One of the
// last people, whose ancestry is whole that far.
void BM_StoreChart(benchmark::State& state) {
  const std::string& path = big_store_path();
  const int output = static_cast<int>(state.range(0));
  const bool fan = state.range(1) == 0;
  lin::ChartOptions options;
  options.generations = fan ? 10 : 8;
  std::size_t people = 0, bytes = 0;
  for (auto _ : state) {
    lin::Store store(path,
                     {.create = false, .read_only = true, .map_file = true});
    const lin::RecordId root = lin::find_identifier(store, "I199990");
    lin::StoreTreeReader reader(store);
    reader.add_ancestors(root, options.generations);
    people = reader.tree().people.size();
    if (output == 0) continue;
    lin::TextShaper text;
    const int person = reader.person(root);
    const lin::ChartLayout layout =
        fan ? lin::fan_layout(reader.tree(), person, options, text)
            : lin::pedigree_layout(reader.tree(), person, options, text);
    const std::string file =
        output == 2 ? lin::chart_pdf(layout, {}, text) : lin::chart_svg(layout);
    bytes = file.size();
    benchmark::DoNotOptimize(file.data());
  }
  state.counters["people"] = static_cast<double>(people);
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_StoreChart)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
