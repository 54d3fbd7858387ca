// Speed of the family store on generated trees of 20,000 and 200,000
// people (each with a birth cited from a source, most with a death, an
// occupation, every tenth with a note; families with a marriage): the bulk
// insert of a whole tree in one transaction, and as an import writes it
// (a family load, into a new store or over a family as large), reading
// the link graph, walking out from one person by need, a chart view's
// worth of people around another root, reading everything as an export
// does, one person whole, and a small save with its undo entry.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "store/family_load.h"
#include "store/family_walk.h"
#include "store/link_graph.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace {

std::string fresh_folder() {
  const std::string name = lin::folder_until_exit();
  return name;
}

// A store of PEOPLE generated people, made once per run and size, and
// removed with its folder when the run ends (the larger is 100 MB).
struct TreeStore {
  std::string folder;
  std::unique_ptr<lin::Store> store;
  ~TreeStore() {
    store.reset();
    std::filesystem::remove_all(folder);
  }
};

lin::Store& tree_store(int people) {
  static std::map<int, TreeStore> stores;
  auto found = stores.find(people);
  if (found != stores.end()) return *found->second.store;
  TreeStore& made = stores[people];
  made.folder = fresh_folder();
  made.store = std::make_unique<lin::Store>(
      lin::store_path(made.folder), lin::StoreOptions{.durable = false});
  lin::Transaction tx(*made.store);
  lin::generate_store_tree(tx, people);
  tx.commit();
  return *made.store;
}

// A record as GEDCOM lines, near enough to measure reading for an export
// in bytes of the file it would make.
void append_lines(const lin::StoreRecord& r, std::string& out) {
  auto line = [&out](int level, const char* tag, const std::string& value) {
    out += static_cast<char>('0' + level);
    out += ' ';
    out += tag;
    if (!value.empty()) {
      out += ' ';
      out += value;
    }
    out += '\n';
  };
  out += "0 @" + r.xref + "@ ";
  out += r.kind == lin::RecordKind::kPerson   ? "INDI\n"
         : r.kind == lin::RecordKind::kFamily ? "FAM\n"
                                              : "SOUR\n";
  for (const lin::Name& n : r.names) {
    line(1, "NAME", n.value);
    line(2, "GIVN", n.given);
    line(2, "SURN", n.surname);
  }
  if (!r.sex.empty()) line(1, "SEX", r.sex);
  if (!r.title.empty()) line(1, "TITL", r.title);
  for (const lin::Event& e : r.events) {
    line(1, e.tag.c_str(), e.value);
    if (!e.date.empty()) line(2, "DATE", e.date);
    if (!e.place.empty()) line(2, "PLAC", e.place);
  }
  for (const lin::Citation& c : r.citations) {
    line(2, "SOUR", "@S" + std::to_string(c.source) + "@");
    line(3, "PAGE", c.page);
  }
  for (const lin::NoteLink& n : r.notes) line(1, "NOTE", n.text);
  for (const lin::Link& l : r.links) {
    line(1, l.role == lin::LinkRole::kChild ? "FAMC" : "FAMS",
         "@F" + std::to_string(l.family) + "@");
  }
}

void BM_StoreBulkInsert(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  for (auto _ : state) {
    const std::string folder = fresh_folder();
    {
      lin::Store store(lin::store_path(folder),
                       {.durable = state.range(1) != 0});
      lin::Transaction tx(store);
      lin::generate_store_tree(tx, people);

      tx.commit();
    }
    state.PauseTiming();
    state.counters["store_MB"] = static_cast<double>(std::filesystem::file_size(
                                     lin::store_path(folder))) /
                                 1e6;
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * people);
}
// The second argument: 1 syncs the file at the commit, 0 leaves that out.
BENCHMARK(BM_StoreBulkInsert)
    ->Args({20000, 1})
    ->Args({200000, 1})
    ->Args({200000, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A whole tree written as an import writes it: a family load, into a new
// store (third argument 0) or over a family of the same size (1). The
// second argument: 1 syncs the file at the commit, 0 leaves that out.
// sqlite_MiB is the most memory SQLite held meanwhile.
void BM_StoreFamilyLoad(benchmark::State& state) {
  const int people = static_cast<int>(state.range(0));
  const lin::StoreOptions options{.durable = state.range(1) != 0};
  for (auto _ : state) {
    state.PauseTiming();
    const std::string folder = fresh_folder();
    if (state.range(2) != 0) {
      lin::Store store(lin::store_path(folder), options);
      lin::FamilyLoad load(store);
      lin::generate_store_tree(load.transaction(), people);
      load.commit();
    }
    sqlite3_memory_highwater(1);
    state.ResumeTiming();
    {
      lin::Store store(lin::store_path(folder), options);
      lin::FamilyLoad load(store);
      lin::generate_store_tree(load.transaction(), people);
      load.commit();
    }
    state.PauseTiming();
    state.counters["sqlite_MiB"] =
        static_cast<double>(sqlite3_memory_highwater(0)) / (1 << 20);
    state.counters["store_MB"] = static_cast<double>(std::filesystem::file_size(
                                     lin::store_path(folder))) /
                                 1e6;
    std::filesystem::remove_all(folder);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * people);
}
BENCHMARK(BM_StoreFamilyLoad)
    ->Args({20000, 1, 0})
    ->Args({200000, 1, 0})
    ->Args({200000, 0, 0})
    ->Args({200000, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_StoreReadLinkGraph(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    lin::LinkGraph g = lin::read_link_graph(store);
    benchmark::DoNotOptimize(g.members.data());
  }
}
BENCHMARK(BM_StoreReadLinkGraph)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// A breadth-first walk out from the middle of the tree through parents,
// partners and children, read by need and kept for the walk, until 5,000
// people are met.
void BM_StoreWalkFamily(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  const lin::RecordId root =
      lin::find_identifier(store, "I" + std::to_string(state.range(0) / 2));
  constexpr std::size_t kPeople = 5000;
  for (auto _ : state) {
    lin::FamilyWalk walk(store);
    std::unordered_set<lin::RecordId> seen{root};
    std::vector<lin::RecordId> queue{root};
    for (std::size_t at = 0; at < queue.size() && queue.size() < kPeople;
         ++at) {
      const lin::Kin& kin = walk.kin_of(queue[at]);
      for (const auto* list : {&kin.parents, &kin.partners, &kin.children}) {
        for (lin::RecordId id : *list) {
          if (queue.size() < kPeople && seen.insert(id).second) {
            queue.push_back(id);
          }
        }
      }
    }
    state.counters["people"] = static_cast<double>(queue.size());
    state.counters["read"] = static_cast<double>(walk.people_read());
  }
}
BENCHMARK(BM_StoreWalkFamily)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

// What a chart view around another root needs: the 999 people nearest the
// root by family steps, walked out through the link indexes, and their
// names, dates and places, all in one read transaction.
void BM_StoreViewAroundRoot(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  const lin::RecordId root =
      lin::find_identifier(store, "I" + std::to_string(state.range(0) / 2));
  for (auto _ : state) {
    lin::ReadTransaction snapshot(store);
    std::unordered_set<lin::RecordId> seen{root};
    std::vector<lin::RecordId> chosen{root};
    for (std::size_t at = 0; at < chosen.size() && chosen.size() < 999; ++at) {
      for (const lin::Link& f : lin::links_of_person(store, chosen[at])) {
        for (const lin::Link& m : lin::links_of_family(store, f.family)) {
          if (chosen.size() < 999 && seen.insert(m.person).second) {
            chosen.push_back(m.person);
          }
        }
      }
    }
    std::size_t texts = 0;
    for (lin::RecordId id : chosen) {
      std::optional<lin::StoreRecord> r = lin::read_brief_record(store, id);
      texts += r->names[0].value.size() + r->events[0].place.size();
    }
    benchmark::DoNotOptimize(texts);
    state.counters["people"] = static_cast<double>(chosen.size());
  }
}
BENCHMARK(BM_StoreViewAroundRoot)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_StoreReadForExport(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  std::int64_t bytes = 0;
  for (auto _ : state) {
    lin::RecordScan scan(store);
    lin::StoreRecord r;
    std::string out;
    out.reserve(1 << 20);
    while (scan.next(r)) {
      append_lines(r, out);
      if (out.size() > (1 << 20) - 4096) {
        bytes += static_cast<std::int64_t>(out.size());
        out.clear();
      }
    }
    bytes += static_cast<std::int64_t>(out.size());
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_StoreReadForExport)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_StoreReadOnePerson(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  lin::RecordId id = 100;
  for (auto _ : state) {
    std::optional<lin::StoreRecord> r = lin::read_record(store, id);
    benchmark::DoNotOptimize(r->events.size());
    id = id * 7 % (state.range(0) - 10) + 9;
  }
}
BENCHMARK(BM_StoreReadOnePerson)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond);

// One person changed and saved with its undo entry, without the sync.
void BM_StoreSmallSaveWithUndo(benchmark::State& state) {
  lin::Store& store = tree_store(static_cast<int>(state.range(0)));
  lin::RecordId id = 1000;
  while (lin::read_record(store, id)->kind != lin::RecordKind::kPerson) ++id;
  int n = 0;
  for (auto _ : state) {
    lin::Transaction tx(store, "Changed a person");
    lin::StoreRecord r = *lin::read_record(store, id);
    r.events[0].place = "Place " + std::to_string(++n);
    lin::write_record(tx, r);
    tx.commit();
  }
}
BENCHMARK(BM_StoreSmallSaveWithUndo)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
