// Speed of the full relationship search over the family store, on
// generated trees of 20,000 and 200,000 people with the shape of a real
// one (tests/support/lineage_tree.h): the mean over every pair of a sample
// of 60 people of the last generations, each pair read afresh from the
// store (a new graph, as one command reads it), and the slowest of those
// pairs; the worst case added to the larger tree: two people not related
// whose ancestries and their spouses' are walked to the end; and the whole
// command, lineacle-report starting lineacle-report-tree, for one pair and
// for a scan.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "console/program_launcher.h"
#include "relations/graph_relations.h"
#include "relations/store_graph.h"
#include "store/family_load.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/lineage_tree.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace {

struct TreeStore {
  std::string folder;
  std::unique_ptr<lin::Store> store;
  lin::LineageTree tree;
  ~TreeStore() {
    store.reset();
    std::filesystem::remove_all(folder);
  }
};

// A store of PEOPLE people, made once per run and size and removed with
// its folder when the run ends.
TreeStore& tree_store(int people) {
  static std::map<int, TreeStore> stores;
  auto found = stores.find(people);
  if (found != stores.end()) return found->second;
  TreeStore& made = stores[people];
  const std::string name = lin::folder_until_exit();
  made.folder = name;
  made.store = std::make_unique<lin::Store>(
      lin::store_path(made.folder), lin::StoreOptions{.durable = false});
  lin::FamilyLoad load(*made.store);
  made.tree = lin::generate_lineage_tree(load.transaction(), people);
  load.commit();
  return made;
}

// 60 people spread over the last three generations.
std::vector<lin::RecordId> sample_of(const lin::LineageTree& tree) {
  std::vector<lin::RecordId> pool;
  const std::size_t g = tree.generations.size();
  for (std::size_t k = g >= 3 ? g - 3 : 0; k < g; ++k) {
    pool.insert(pool.end(), tree.generations[k].begin(),
                tree.generations[k].end());
  }
  std::vector<lin::RecordId> sample;
  const std::size_t step = std::max<std::size_t>(1, pool.size() / 60);
  for (std::size_t k = 0; k < pool.size() && sample.size() < 60; k += step) {
    sample.push_back(pool[k]);
  }
  return sample;
}

// How many ancestors PERSON has in the store.
std::size_t ancestors(lin::FamilyGraph& graph, lin::RecordId person) {
  std::unordered_set<lin::PersonId> seen;
  std::vector<lin::PersonId> queue = {person};
  for (std::size_t k = 0; k < queue.size(); ++k) {
    const lin::Parents p = graph.parents_of(queue[k]);
    for (lin::PersonId parent : {p.father, p.mother}) {
      if (parent != 0 && seen.insert(parent).second) queue.push_back(parent);
    }
  }
  return seen.size();
}

void BM_StoreFullSearchMeanOverSamplePairs(benchmark::State& state) {
  TreeStore& t = tree_store(static_cast<int>(state.range(0)));
  const std::vector<lin::RecordId> sample = sample_of(t.tree);
  int pairs = 0, related = 0;
  double slowest = 0, ancestry = 0;
  {
    lin::StoreGraph graph(*t.store);
    for (lin::RecordId p : sample) {
      ancestry += static_cast<double>(ancestors(graph, p));
    }
  }
  for (std::size_t i = 0; i < sample.size(); ++i) {
    for (std::size_t j = i + 1; j < sample.size(); ++j) {
      const auto start = std::chrono::steady_clock::now();
      lin::StoreGraph graph(*t.store);
      related += !lin::find_relations(graph, sample[i], sample[j]).empty();
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      slowest = std::max(slowest, took.count());
      ++pairs;
    }
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < sample.size(); ++i) {
      for (std::size_t j = i + 1; j < sample.size(); ++j) {
        lin::StoreGraph graph(*t.store);
        benchmark::DoNotOptimize(
            lin::find_relations(graph, sample[i], sample[j]));
      }
    }
  }
  state.counters["pairs"] = pairs;
  state.counters["related"] = related;
  state.counters["mean_ancestors"] =
      ancestry / static_cast<double>(sample.size());
  state.counters["slowest_pair_ms"] = slowest;
  state.counters["us_per_pair"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreFullSearchMeanOverSamplePairs)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// Someone with GENERATIONS generations of ancestors, every one recorded.
lin::RecordId full_pedigree(lin::Transaction& tx, int generations) {
  lin::TestPerson person;
  person.given = "Noble";
  person.surname = "Line";
  const lin::RecordId p = lin::add_test_person(tx, person);
  if (generations > 0) {
    lin::TestFamily parents;
    parents.husband = full_pedigree(tx, generations - 1);
    parents.wife = full_pedigree(tx, generations - 1);
    parents.children = {p};
    lin::add_test_family(tx, parents);
  }
  return p;
}

// Two people, each with 2,046 ancestors (ten generations whole) and three
// wives or husbands with 254 ancestors each, none of them related: every
// ancestry is walked to its end, 5,600 people in all.
const std::array<lin::RecordId, 2>& unrelated_sides(TreeStore& t) {
  static std::array<lin::RecordId, 2> sides = {0, 0};
  if (sides[0] == 0) {
    lin::Transaction tx(*t.store);
    for (lin::RecordId& side : sides) {
      side = full_pedigree(tx, 10);
      for (int k = 0; k < 3; ++k) {
        lin::TestFamily marriage;
        marriage.husband = side;
        marriage.wife = full_pedigree(tx, 7);
        lin::add_test_family(tx, marriage);
      }
    }
    tx.commit();
  }
  return sides;
}

void BM_StoreFullSearchNotRelated(benchmark::State& state) {
  TreeStore& t = tree_store(static_cast<int>(state.range(0)));
  const auto& sides = unrelated_sides(t);
  int relations = 0;
  for (auto _ : state) {
    lin::StoreGraph graph(*t.store);
    relations +=
        static_cast<int>(lin::find_relations(graph, sides[0], sides[1]).size());
  }
  if (relations != 0) state.SkipWithError("the two are related");
}
BENCHMARK(BM_StoreFullSearchNotRelated)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// lineacle-report ARGS over the store of PEOPLE people, from its start to
// its end, as a user runs it: the question handed to lineacle-report-tree,
// which opens the store, finds the people and writes the report.
void run_report(benchmark::State& state, TreeStore& t,
                std::vector<std::string> args) {
  args.insert(args.end(), {"--db", t.folder});
  for (auto _ : state) {
    const lin::ProgramRun run =
        lin::run_program(LINEACLE_REPORT_PATH, args, lin::ProgramOutput::kKept);
    if (!run.started || run.status != 0) {
      state.SkipWithError(run.errors.c_str());
      break;
    }
  }
}

void BM_ReportCommandFullRelationsOverStore(benchmark::State& state) {
  TreeStore& t = tree_store(static_cast<int>(state.range(0)));
  const std::vector<lin::RecordId> sample = sample_of(t.tree);
  const std::string a = lin::read_record(*t.store, sample.front())->xref;
  const std::string b = lin::read_record(*t.store, sample.back())->xref;
  run_report(state, t, {"relations", a, b, "--all"});
}
BENCHMARK(BM_ReportCommandFullRelationsOverStore)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ReportCommandScanOverStore(benchmark::State& state) {
  TreeStore& t = tree_store(static_cast<int>(state.range(0)));
  const std::string surname =
      lin::read_record(*t.store, sample_of(t.tree).front())->names[0].surname;
  run_report(state, t, {"scan", surname});
}
BENCHMARK(BM_ReportCommandScanOverStore)
    ->Arg(200000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
