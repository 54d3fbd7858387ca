// The CHANGE form opened on the family database at its largest: reading and
// checking both files, the record's fields and drawing the form, up to the
// first wait for a key; and the whole CHANGE screen up to its form, from
// the individual's name typed to the form shown.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>

#include "bench_support.h"
#include "console/keys.h"
#include "db/person_record.h"
#include "family/family_database.h"
#include "maintain/edit_form.h"
#include "maintain/maintenance_screens.h"
#include "state.h"
#include "support/temp_folder.h"

namespace {

// 999 records with parents, spouses, dates and places, and 200 places.
void write_full_database() {
  lin::FamilyDatabase db;
  for (int n = 1; n <= lin::kMaxIndividuals; ++n) {
    lin::PersonFields p;
    p.number = n;
    p.sex = n % 2 ? '1' : '2';
    p.father = n > 2 ? (n - 1) / 2 : 0;
    p.spouse = n % 2 ? (n < lin::kMaxIndividuals ? n + 1 : 0) : n - 1;
    p.birth_place = n % 200 + 1;
    p.birth_date = " 4Jun1890";
    p.name = "SURNAME" + std::to_string(n) + ", GIVEN NAMES";
    db.people.push_back(p);
  }
  for (int n = 1; n <= 200; ++n)
    db.places.push_back("PLACE " + std::to_string(n));
  lin::write_family(db);
}

void BM_OpenChangeForm999(benchmark::State& state) {
  lin::TempFolder folder;
  write_full_database();
  // Esc on the untouched form leaves it at once.
  lin::EscPlatform platform;
  lin::State s(platform);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        lin::run_edit_form(s, lin::FormPurpose::kChange, 500));
  }
}
BENCHMARK(BM_OpenChangeForm999)->Unit(benchmark::kMicrosecond);

// Gives the keys of its script in turn, then Esc to every wait.
class ScriptPlatform : public lin::EscPlatform {
 public:
  std::string wait_key(const lin::Screen& screen) override {
    if (keys.empty()) return EscPlatform::wait_key(screen);
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  std::deque<std::string> keys;
};

void BM_ChangeScreenOpened999(benchmark::State& state) {
  lin::TempFolder folder;
  write_full_database();
  ScriptPlatform platform;
  lin::State s(platform);
  for (auto _ : state) {
    // The name entry, the one match in the browser taken with Space, and
    // Esc on the untouched form.
    for (char c : std::string("SURNAME500,")) {
      platform.keys.push_back(std::string(1, c));
    }
    platform.keys.push_back(lin::kEnter);
    platform.keys.push_back(lin::kSpace);
    lin::change_screen(s);
  }
  if (s.settings.selected_person != 500) {
    state.SkipWithError("the screen did not choose record 500");
  }
}
BENCHMARK(BM_ChangeScreenOpened999)->Unit(benchmark::kMicrosecond);

}  // namespace
