// The drawn charts' layouts, timed without fonts: the fixed text measure of
// the tests stands in for the fonts, so what is timed is the geometry, the
// tidy tree and the fitting of every text; here the growth with the tree's
// size is what shows. Then a fan drawn whole in the process, with the fonts:
// shaping every text, laying out and writing the SVG or the PDF. The whole
// program on a real database, its start and its files included, is timed
// per process (see the closing figures).
#include <benchmark/benchmark.h>

#include "draw/chart_pdf.h"
#include "draw/descendants_layout.h"
#include "draw/draw_test_support.h"
#include "draw/fan_layout.h"
#include "draw/pedigree_layout.h"
#include "draw/svg_writer.h"
#include "draw/text_shaper.h"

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

}  // namespace
