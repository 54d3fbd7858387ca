// Speed of loading the family database at its largest: 999 correctly
// numbered individuals (and a thousandth record that is never read), each
// with parents, a spouse and a full-width name.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "db/database.h"
#include "db/person_record.h"
#include "state.h"

namespace {

// Loading waits for no key; a wait would be a fault here.
class SilentPlatform : public lin::Platform {
 public:
  void present(const lin::Screen&) override {}
  std::string poll_key() override { return ""; }
  std::string wait_key(const lin::Screen&) override { std::abort(); }
  void beep(int, int) override {}
  std::string today() override { return "01-02-2030"; }
  [[noreturn]] void start_program(const std::string&) override { std::abort(); }
};

// A fresh folder holding LNACLE.DB1 and LNACLE.DB2, current while it lives.
class DatabaseFolder {
 public:
  explicit DatabaseFolder(int records)
      : previous_(std::filesystem::current_path()) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lineacle-bench-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
    std::string bytes;
    for (int n = 1; n <= records; ++n) {
      lin::PersonFields p;
      p.number = n > lin::kMaxIndividuals ? 1 : n;
      p.sex = n % 2 ? '1' : '2';
      p.father = n / 2;
      p.mother = n / 2 + 1 < n ? n / 2 + 1 : 0;
      p.spouse = n % 2 ? n + 1 : n - 1;
      p.birth_date = "04JUN1890";
      p.name = "SURNAME" + std::to_string(n) + ", GIVEN NAMES AND MORE";
      bytes += lin::encode_person_record(p);
    }
    std::FILE* f = std::fopen("LNACLE.DB1", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    f = std::fopen("LNACLE.DB2", "wb");
    std::fclose(f);
  }
  ~DatabaseFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void BM_LoadDatabase999(benchmark::State& state) {
  DatabaseFolder folder(1000);
  SilentPlatform platform;
  lin::State s(platform);
  for (auto _ : state) {
    lin::load_database(s);
    benchmark::DoNotOptimize(s.people.person_count);
  }
  if (s.people.person_count != lin::kMaxIndividuals) {
    state.SkipWithError("the database did not load whole");
  }
  state.SetItemsProcessed(state.iterations() * lin::kMaxIndividuals);
}
BENCHMARK(BM_LoadDatabase999);

}  // namespace
