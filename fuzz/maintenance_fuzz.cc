// libFuzzer target for the MAINTENANCE screens: the input's first byte
// chooses ADD, CHANGE, MARRIAGE, DELETE, PLACES or UNDO, the rest are the
// keys typed (then Esc and YES to leave), over a small family in a
// work folder, with an undo history of one change. Any crash, sanitizer
// report, screen that does not end, cursor off the screen, character left
// below the heading once the screen is done, database that cannot be read
// as a sound one afterwards, or temporary file left behind is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/fatal_error.h"
#include "console/file_replacement.h"
#include "db/person_record.h"
#include "fuzz_platform.h"
#include "fuzz_work_folder.h"
#include "maintain/edit_operations.h"
#include "maintain/family_edits.h"
#include "maintain/maintenance_screens.h"
#include "shell/title_lines.h"
#include "state.h"

namespace {

namespace fs = std::filesystem;

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "maintenance_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

// True when NAME is a temporary file of some file, as the replacement
// file names them.
bool is_temporary(const std::string& name) {
  const std::size_t at = name.rfind(".new-");
  return at != std::string::npos &&
         lin::is_temporary_of(name, name.substr(0, at));
}

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string record(int n, char sex, int father, int mother, int spouse,
                   int birth_place, const std::string& born,
                   const std::string& name) {
  lin::PersonFields f;
  f.number = n;
  f.sex = sex;
  f.father = father;
  f.mother = mother;
  f.spouse = spouse;
  f.birth_place = birth_place;
  f.birth_date = born;
  f.name = name;
  return lin::encode_person_record(f);
}

std::string individuals;
std::string places;
std::string undo;

using Screen = void (*)(lin::State&);
constexpr Screen kScreens[] = {lin::add_screen,      lin::change_screen,
                               lin::marriage_screen, lin::delete_screen,
                               lin::places_screen,   lin::undo_screen};

void put_back_the_family() {
  for (const auto& entry : fs::directory_iterator(".")) {
    std::error_code ec;
    fs::remove_all(entry.path(), ec);
  }
  write_bytes("LNACLE.DB1", individuals);
  write_bytes("LNACLE.DB2", places);
  if (!undo.empty()) write_bytes("LNACLE.UND", undo);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("maintenance_fuzz", "lineacle-maintenance-fuzz",
                             true);
  individuals = record(1, '1', 0, 0, 2, 1, "18500312", "Hesketh, Josiah") +
                record(2, '2', 0, 0, 1, 0, "", "Pye, Mary") +
                record(3, '2', 1, 2, 0, 2, "1877", "Hesketh, Anne") +
                record(4, '1', 0, 0, 0, 3, "", "Cross, Tom");
  places = lin::encode_place_record("Lancaster") +
           lin::encode_place_record("Preston") +
           lin::encode_place_record("Kendal");
  put_back_the_family();
  // One change in the undo history: Ruth added.
  lin::PersonEdit ruth;
  ruth.name = "Ash, Ruth";
  ruth.sex = 'F';
  lin::add_person(ruth, {.durability = lin::Durability::kUnsynced});
  if (fs::exists("LNACLE.UND")) {
    individuals = read_bytes("LNACLE.DB1");
    places = read_bytes("LNACLE.DB2");
    undo = read_bytes("LNACLE.UND");
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1 || size > 2048) return 0;
  put_back_the_family();
  lin::FuzzPlatform platform;
  for (std::size_t i = 1; i < size; ++i) {
    platform.keys.push_back(lin::key_of_byte(data[i]));
  }
  // Then a user who wants out: Esc, and YES where a form asks whether to
  // abandon its changes (Esc there goes back to the form).
  for (int i = 0; i < 20; ++i) {
    platform.keys.push_back(lin::kEsc);
    platform.keys.push_back("Y");
  }
  lin::State s(platform);
  lin::draw_title_lines(s);
  try {
    kScreens[data[0] % 6](s);
  } catch (const lin::FatalError&) {
    // A file error ends the program with its line; nothing is left half
    // written (checked below).
  }

  check(s.screen.cursor_row() >= 1 && s.screen.cursor_row() <= 25,
        "the cursor left the screen");
  // Every screen leaves what is below its heading blank for the bar.
  for (int row = 6; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      if (s.screen.screen_char(row, column) != ' ') {
        check(false, "row " + std::to_string(row) + " column " +
                         std::to_string(column) + " left standing");
      }
    }
  }
  const lin::FamilyRead family = lin::read_current_family();
  check(family.ok, "the database is unsound: " + family.message);
  check(family.db.people.size() <= 999, "more than 999 records");
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    check(!is_temporary(name), "a temporary file was left: " + name);
  }
  return 0;
}
