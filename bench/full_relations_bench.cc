// Speed of the full relationship search on databases of 999 individuals: the
// worst case, where nothing links the two and every spouse's ancestry is
// walked to its end; a generated family of ten generations, averaged over
// every pair of a sample; a pedigree that meets itself at every turn; and
// building the individual links the search walks, once per report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "db/database.h"
#include "db/person_record.h"
#include "relations/individual_links.h"
#include "relations/kinship_search.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

lin::PersonFields person(char sex, int father = 0, int mother = 0,
                         char marriage_sequence = '1', std::string name = {}) {
  lin::PersonFields p;
  p.sex = sex;
  p.father = father;
  p.mother = mother;
  p.marriage_sequence = marriage_sequence;
  p.name = std::move(name);
  return p;
}

struct Records {
  std::vector<lin::PersonFields> people;

  int add(lin::PersonFields p) {
    p.number = static_cast<int>(people.size()) + 1;
    if (p.name.empty()) p.name = "PERSON " + std::to_string(p.number);
    people.push_back(p);
    return p.number;
  }
  lin::PersonFields& operator[](int n) { return people[n - 1]; }
  void marry(int a, int b) {
    (*this)[a].spouse = b;
    (*this)[b].spouse = a;
  }
  // SIZE ancestors as a full tree: record base + k has the parents
  // base + 2k and base + 2k + 1 while they are within the block. Returns the
  // root.
  int tree(int size) {
    const int base = static_cast<int>(people.size());
    for (int k = 1; k <= size; ++k) {
      lin::PersonFields p;
      p.sex = k % 2 == 0 ? '1' : '2';
      if (2 * k + 1 <= size) {
        p.father = base + 2 * k;
        p.mother = base + 2 * k + 1;
      }
      add(p);
    }
    return base + 1;
  }
  void write() const {
    std::ofstream out("LNACLE.DB1", std::ios::binary);
    for (const auto& p : people) out << lin::encode_person_record(p);
  }
};

// The first and the second individual, each with 254 ancestors, married
// three times (two further records), every wife and husband with 79
// ancestors of their own, and no two of these related: 999 records. FIRST
// and SECOND are set to the two.
Records worst_case(int& first_person, int& second_person) {
  Records r;
  for (int side = 0; side < 2; ++side) {
    const int first = r.add(person(side == 0 ? '1' : '2'));
    (side == 0 ? first_person : second_person) = first;
    const std::string name = r[first].name;
    const int further[] = {r.add(person(r[first].sex, 0, 0, '2', name)),
                           r.add(person(r[first].sex, 0, 0, '3', name))};
    const int father = r.tree(127);
    const int mother = r.tree(127);
    r[first].father = father;
    r[first].mother = mother;
    for (int record : {first, further[0], further[1]}) {
      const int spouse = r.tree(80);
      r.marry(record, spouse);
    }
  }
  while (r.people.size() < 999) r.add(person(' '));
  return r;
}

// A family over ten generations: 40 founders, then each generation's men and
// women paired at random (cousins among them), one man in eight marrying a
// second time on a further record, one to four children a couple, up to 999
// records.
Records generated_family() {
  Records r;
  std::uint32_t seed = 12345;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  std::vector<int> generation;
  for (int k = 0; k < 40; ++k) {
    generation.push_back(r.add(person(k % 2 == 0 ? '1' : '2')));
  }
  // A man's further record, when he has one.
  std::vector<int> further(1000, 0);
  while (r.people.size() < 999 && !generation.empty()) {
    std::vector<int> men, women, children;
    for (int p : generation) (r[p].sex == '1' ? men : women).push_back(p);
    for (std::size_t k = men.size(); k > 1; --k) {
      std::swap(men[k - 1], men[next(static_cast<int>(k))]);
    }
    const std::size_t couples = std::min(men.size(), women.size());
    auto have_children = [&](int father, int mother) {
      for (int c = next(4) + 1; c > 0 && r.people.size() < 998; --c) {
        const char sex = next(2) == 0 ? '1' : '2';
        const int child = r.add(person(sex, father, mother));
        children.push_back(child);
        if (sex == '1' && next(8) == 0) {
          further[child] = r.add(person('1', 0, 0, '2', r[child].name));
        }
      }
    };
    for (std::size_t k = 0; k < couples && r.people.size() < 998; ++k) {
      r.marry(men[k], women[k]);
      have_children(men[k], women[k]);
      if (further[men[k]] != 0 && r.people.size() < 997) {
        const int second_wife = r.add(person('2'));
        r.marry(further[men[k]], second_wife);
        have_children(further[men[k]], second_wife);
      }
    }
    generation = children;
  }
  while (r.people.size() < 999) r.add(person(' '));
  return r;
}

struct Loaded {
  lin::TempFolder folder;
  lin::BenchPlatform platform;
  lin::State s{platform};
  lin::IndividualLinks links;

  explicit Loaded(const Records& records) {
    records.write();
    lin::load_database(s);
    links = lin::individual_links(s);
  }
};

void BM_FullSearchNotRelated(benchmark::State& state) {
  int first = 0, b = 0;
  Loaded db(worst_case(first, b));
  if (db.s.people.person_count != 999 ||
      !lin::find_relations(db.links, first, b).empty() ||
      lin::spouses_of(db.links, first).size() != 3 ||
      lin::spouses_of(db.links, b).size() != 3) {
    state.SkipWithError("the database is not the worst case");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::find_relations(db.links, first, b));
  }
}
BENCHMARK(BM_FullSearchNotRelated)->Unit(benchmark::kMicrosecond);

void BM_FullSearchMeanOverSamplePairs(benchmark::State& state) {
  Loaded db(generated_family());
  std::vector<int> sample;
  for (int n = 1; n <= db.links.count && sample.size() < 60; n += 16) {
    sample.push_back(db.links.first[n]);
  }
  sample.erase(std::unique(sample.begin(), sample.end()), sample.end());
  int pairs = 0, related = 0;
  for (std::size_t i = 0; i < sample.size(); ++i) {
    for (std::size_t j = i + 1; j < sample.size(); ++j) {
      ++pairs;
      related += !lin::find_relations(db.links, sample[i], sample[j]).empty();
    }
  }
  for (auto _ : state) {
    for (std::size_t i = 0; i < sample.size(); ++i) {
      for (std::size_t j = i + 1; j < sample.size(); ++j) {
        benchmark::DoNotOptimize(
            lin::find_relations(db.links, sample[i], sample[j]));
      }
    }
  }
  state.counters["pairs"] = pairs;
  state.counters["related"] = related;
  state.counters["us_per_pair"] =
      benchmark::Counter(pairs, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_FullSearchMeanOverSamplePairs)->Unit(benchmark::kMillisecond);

// Damaged or unusual data: 300 records name the first individual as their
// spouse, each the child of one couple with 600 ancestors, and the second
// individual is another child of that couple: 300 ways to an in-law.
void BM_FullSearchThreeHundredSpouses(benchmark::State& state) {
  Records r;
  const int first = r.add(person('1'));
  std::vector<int> spouses;
  for (int k = 0; k < 300; ++k) spouses.push_back(r.add(person('2')));
  const int second = r.add(person('1'));
  const int father = r.tree(300);
  const int mother = r.tree(300);
  for (int spouse : spouses) {
    r[spouse].spouse = first;
    r[spouse].father = father;
    r[spouse].mother = mother;
  }
  r[second].father = father;
  r[second].mother = mother;
  while (r.people.size() < 999) r.add(person(' '));
  Loaded db(r);
  if (lin::spouses_of(db.links, first).size() != 300 ||
      lin::find_relations(db.links, first, second).empty()) {
    state.SkipWithError("the database is not the intended case");
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::find_relations(db.links, first, second));
  }
}
BENCHMARK(BM_FullSearchThreeHundredSpouses)->Unit(benchmark::kMicrosecond);

void BM_IndividualLinksOf999(benchmark::State& state) {
  Loaded db(generated_family());
  for (auto _ : state) {
    benchmark::DoNotOptimize(lin::individual_links(db.s));
  }
}
BENCHMARK(BM_IndividualLinksOf999)->Unit(benchmark::kMicrosecond);

// A pedigree that meets itself at every turn: each of 999 records has both
// parents among the WINDOW records before it (so the family is some 300
// generations deep, every one marrying their cousins), half of them a
// spouse anywhere. Two people then have hundreds of lines of descent in
// common, each through a top whose nearest ways down meet. The pair is the
// slowest of a sample of 1,100 (slowest_pair_ms); relations counts what
// the search gives for it.
Records dense_pedigree(int window) {
  Records r;
  std::uint32_t seed = 7;
  auto next = [&seed](int below) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % static_cast<unsigned>(below));
  };
  for (int n = 1; n <= 999; ++n) {
    lin::PersonFields p = person(next(2) == 0 ? '1' : '2');
    if (n > 3) {
      p.father = std::max(1, n - 1 - next(window));
      p.mother = std::max(1, n - 1 - next(window));
    }
    if (next(2) == 0) p.spouse = next(999) + 1;
    r.add(p);
  }
  return r;
}

void BM_FullSearchDensePedigree(benchmark::State& state) {
  Loaded db(dense_pedigree(static_cast<int>(state.range(0))));
  double slowest = 0;
  int a = 0, b = 0;
  for (int x = 900; x <= 999; x += 7) {
    for (int y = 1; y <= 999; y += 13) {
      if (x == y) continue;
      const auto start = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(lin::find_relations(db.links, x, y));
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      if (took.count() > slowest) {
        slowest = took.count();
        a = x;
        b = y;
      }
    }
  }
  std::size_t relations = 0;
  for (auto _ : state) {
    relations = lin::find_relations(db.links, a, b).size();
  }
  state.counters["slowest_pair_ms"] = slowest;
  state.counters["relations"] = static_cast<double>(relations);
}
BENCHMARK(BM_FullSearchDensePedigree)
    ->Arg(6)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace
