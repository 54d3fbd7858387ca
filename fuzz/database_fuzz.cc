// libFuzzer target for the two database files: the input is split into
// LNACLE.DB1 and LNACLE.DB2 (its first two bytes, little-endian, give the
// length of the first), which are loaded and then walked by every chart.
// Any crash, sanitizer report, broken table invariant or endless wait is a
// finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "charts/ancestors.h"
#include "charts/descendants.h"
#include "charts/family_group.h"
#include "charts/pedigree.h"
#include "console/keys.h"
#include "db/database.h"
#include "relate/name_scan.h"
#include "relate/relationship_search.h"
#include "relations/full_relationship_report.h"
#include "state.h"

namespace {

// Answers Esc to every wait. A chart that waits more often than any input
// could need has run away.
class EscPlatform : public lin::Platform {
 public:
  void present(const lin::Screen&) override {}
  std::string poll_key() override { return lin::kEsc; }
  std::string wait_key(const lin::Screen&) override {
    if (++waits > 100000) {
      std::fprintf(stderr, "database_fuzz: a chart waits without end\n");
      std::abort();
    }
    return lin::kEsc;
  }
  void beep(int, int) override {}
  std::string today() override { return "01-02-2030"; }
  [[noreturn]] void start_program(const std::string&) override { std::abort(); }

  long waits = 0;
};

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "database_fuzz: %s\n", what);
    std::abort();
  }
}

void write_bytes(const char* name, const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  check(f != nullptr, "cannot write a database file");
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

// The loaded tables hold only loaded individuals and names cut as stored.
void check_tables(const lin::State& s) {
  const lin::PersonTables& t = s.people;
  check(t.person_count >= 0 && t.person_count <= lin::kMaxIndividuals,
        "person_count out of range");
  for (int n = 0; n <= lin::kMaxIndividuals; ++n) {
    bool loaded = n >= 1 && n <= t.person_count;
    for (int relative : {t.father[n], t.mother[n], t.spouse[n]}) {
      check(relative >= 0 && relative <= (loaded ? t.person_count : 0),
            "a relative outside the loaded individuals");
    }
    check(t.person_name[n].size() <= 26, "a name longer than its field");
    check(loaded || t.person_name[n].empty(), "a name beyond person_count");
    check(t.person_name[n].find("   ") == std::string::npos,
          "a name not cut at three blanks");
  }
}

std::filesystem::path& work_folder() {
  static std::filesystem::path folder;
  return folder;
}

void remove_work_folder() {
  std::error_code ec;
  std::filesystem::remove_all(work_folder(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "lineacle-fuzz-XXXXXX")
          .string();
  check(mkdtemp(pattern.data()) != nullptr, "cannot make a work folder");
  work_folder() = pattern;
  std::atexit(remove_work_folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::size_t first = 0;
  if (size >= 2) {
    first = static_cast<std::size_t>(data[0] | data[1] << 8);
    data += 2;
    size -= 2;
  }
  if (first > size) first = size;
  const std::string base = (work_folder() / "LNACLE").string();
  write_bytes((base + ".DB1").c_str(), data, first);
  write_bytes((base + ".DB2").c_str(), data + first, size - first);

  EscPlatform platform;
  lin::State s(platform);
  s.settings.base_name = base;
  lin::load_database(s);
  check_tables(s);
  const int count = s.people.person_count;
  if (count == 0) return 0;

  // Subjects taken from the input, so the fuzzer can steer them.
  const std::uint8_t pick = size > 0 ? data[size - 1] : 0;
  s.settings.selected_person = 1 + pick % count;
  s.settings.second_person = 1 + (pick * 7 + 3) % count;
  s.settings.selected_name = s.people.person_name[s.settings.selected_person];
  s.settings.ids_on = pick & 1 ? "Y" : "N";
  s.settings.dates_on = pick & 2 ? "Y" : "N";

  s.settings.generations_text = "8";
  lin::pedigree_chart(s);
  s.settings.generations_text = "11";
  lin::ancestors_chart(s);
  lin::descendants_chart(s);
  lin::family_group_sheet(s);
  lin::relationship_search(s);
  lin::full_relationship_report(s, pick & 4);
  s.settings.selected_person = 0;
  lin::partial_name_scan(s);
  check_tables(s);
  return 0;
}
