// libFuzzer target for the two database files: the input's first three bytes
// (little-endian) give the length of LNACLE.DB1, which follows, and the rest
// is LNACLE.DB2. The files are loaded and walked by every chart with the
// report file and the printer on, the report file is printed in strips, and
// keys taken from the input's last bytes drive the browser and the line
// editor. Any crash, sanitizer report, broken table invariant, endless wait
// or byte in an output that does not belong there is a finding.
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
#include "console/utf8.h"
#include "db/database.h"
#include "fuzz_platform.h"
#include "fuzz_work_folder.h"
#include "relate/name_scan.h"
#include "relate/relationship_search.h"
#include "relations/full_relationship_report.h"
#include "select/browser.h"
#include "select/line_editor.h"
#include "shell/report_file_print.h"
#include "state.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "database_fuzz: %s\n", what);
    std::abort();
  }
}

void write_bytes(const std::string& name, const std::uint8_t* data,
                 std::size_t size) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  check(f != nullptr, "cannot write a database file");
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

std::string read_bytes(const std::string& name) {
  std::string bytes;
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return bytes;
  char buffer[1 << 16];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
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

// The report file as UTF-8 (as lineacle-report --utf8 writes it): well-formed,
// and below 0x20 only the line ends: every other byte shows as a glyph.
void check_utf8_report(const std::string& bytes) {
  check(lin::is_valid_utf8(bytes), "the UTF-8 report file is not UTF-8");
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    check(b >= 0x20 || b == '\r' || b == '\n' || b == '\f',
          "a control byte in the UTF-8 report file");
  }
  check(bytes.empty() || bytes.size() >= 2, "a report file cut short");
  if (!bytes.empty()) {
    check(bytes.compare(bytes.size() - 2, 2, "\r\n") == 0,
          "a report line without its line end");
  }
}

// Zero bytes are blanks in every output: none reaches the printer.
void check_printer(const std::string& bytes) {
  check(bytes.find('\0') == std::string::npos, "a zero byte to the printer");
}

void check_screen(const lin::State& s) {
  check(s.screen.cursor_row() >= 1 && s.screen.cursor_row() <= 25,
        "the cursor off the screen");
  check(s.screen.cursor_column() >= 1 && s.screen.cursor_column() <= 80,
        "the cursor off the screen");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("database_fuzz", "lineacle-fuzz", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::size_t first = 0;
  if (size >= 3) {
    first = static_cast<std::size_t>(data[0] | data[1] << 8 | data[2] << 16);
    data += 3;
    size -= 3;
  }
  if (first > size) first = size;
  const std::string base = (lin::fuzz_work_folder() / "LNACLE").string();
  write_bytes(base + ".DB1", data, first);
  write_bytes(base + ".DB2", data + first, size - first);
  std::filesystem::remove(base + ".RPT");
  std::filesystem::remove(base + ".PRN");

  lin::FuzzPlatform platform;
  lin::State s(platform);
  s.settings.base_name = base;
  lin::load_database(s);
  check_tables(s);
  const int count = s.people.person_count;
  if (count == 0) return 0;

  // Subjects and settings taken from the input, so the fuzzer can steer them.
  const std::uint8_t pick = size > 0 ? data[size - 1] : 0;
  s.settings.selected_person = 1 + pick % count;
  s.settings.second_person = 1 + (pick * 7 + 3) % count;
  s.settings.selected_name = s.people.person_name[s.settings.selected_person];
  s.settings.ids_on = pick & 1 ? "Y" : "N";
  s.settings.dates_on = pick & 2 ? "Y" : "N";
  s.settings.pause_on = pick & 4 ? "Y" : "N";
  s.settings.printer_on = "Y";
  s.printer.set_path(base + ".PRN");
  s.report_file.open_output(base + ".RPT");
  s.report_file.set_utf8(true);
  s.settings.report_file_on = "Y";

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
  check_screen(s);
  s.report_file.close();
  s.printer.close();
  const std::string report = read_bytes(base + ".RPT");
  check_utf8_report(report);
  check_printer(read_bytes(base + ".PRN"));

  // The strip printer over what the charts wrote; over a small file only,
  // since print_fuzz covers it in depth and a large one costs most of a run.
  if (report.size() <= 32768) {
    lin::print_report_file(s);
    s.printer.close();
    check_printer(read_bytes(base + ".PRN"));
    check_screen(s);
  }

  // Keys from the input's last bytes: the line editor, then the browser.
  const std::size_t key_count = size < 48 ? size : 48;
  for (std::size_t i = size - key_count; i < size; ++i) {
    platform.keys.push_back(lin::key_of_byte(data[i]));
  }
  lin::EditResult typed =
      lin::edit_line(s, "Specify Name of Individual", s.people.person_name[1]);
  check(typed.text.size() <= 79, "an entry longer than its row");
  check_screen(s);
  for (std::size_t i = size - key_count; i < size; ++i) {
    platform.keys.push_back(lin::key_of_byte(data[i] ^ 0x5A));
  }
  const int chosen =
      lin::browse_individuals(s, typed.text.substr(0, 3), 1 + pick % count);
  check(chosen >= 0 && chosen <= count, "the browser chose nobody loaded");
  check_screen(s);
  return 0;
}
