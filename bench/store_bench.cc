// Speed of the family store on generated trees of 20,000 and 200,000
// people (each with a birth cited from a source, most with a death, an
// occupation, every tenth with a note; families with a marriage): the bulk
// insert of a whole tree in one transaction, reading the link graph, a
// chart view's worth of people around another root, reading everything as
// an export does, one person whole, and a small save with its undo entry.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "store/link_graph.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/small_store.h"

namespace {

std::string fresh_folder() {
  char name[] = "/tmp/lineacle-store-bench-XXXXXX";
  if (mkdtemp(name) == nullptr) abort();
  return name;
}

// A store of PEOPLE generated people, made once per run and size.
lin::Store& tree_store(int people) {
  static std::map<int, std::unique_ptr<lin::Store>> stores;
  auto found = stores.find(people);
  if (found != stores.end()) return *found->second;
  const std::string folder = fresh_folder();
  auto store = std::make_unique<lin::Store>(
      lin::store_path(folder), lin::StoreOptions{.durable = false});
  lin::Transaction tx(*store);
  lin::generate_store_tree(tx, people);
  tx.commit();
  return *stores.emplace(people, std::move(store)).first->second;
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
