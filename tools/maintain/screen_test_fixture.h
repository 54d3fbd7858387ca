// The fixture of the MAINTENANCE screens' tests: a small family in the
// current folder and a key script played from the start at every step.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "family/family_database.h"
#include "maintain/maintenance_screens.h"
#include "maintain/typed_date.h"
#include "shell/title_lines.h"
#include "state.h"
#include "support/person_records.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {


// A name as its 26-character field holds it.
inline std::string fit26(std::string name) {
  name.resize(26, ' ');
  return name;
}

// The stored form of a typed date.
inline std::string stored(const std::string& typed) {
  return read_typed_date(typed).stored;
}

// Each step of a test plays its whole key script again from the start, on
// the fixture's files as they were written, so that the screen can be read at
// any point of a journey.
struct ScreenTest : testing::Test {
  TempFolder folder;
  std::vector<std::string> script;
  std::map<std::string, std::string> files;
  std::unique_ptr<ScriptedPlatform> fake;
  std::unique_ptr<State> state;

  // A couple and their daughter, with two places.
  void write_family(std::vector<std::string> places = {"Lancaster",
                                                       "Preston"}) {
    make_individuals_file({
        {.number = 1,
         .sex = '1',
         .spouse = 2,
         .birth_place = 1,
         .marriage_date = stored("1877"),
         .birth_date = stored("12 MAR 1850"),
         .name = "Hesketh, Josiah"},
        {.number = 2, .sex = '2', .spouse = 1, .name = "Pye, Mary"},
        {.number = 3,
         .sex = '2',
         .father = 1,
         .mother = 2,
         .birth_place = 2,
         .name = "Hesketh, Anne"},
    });
    make_place_file(places);
    for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
      files[name] = read_file(name);
    }
  }

  void keys(std::initializer_list<std::string> more) {
    script.insert(script.end(), more);
  }
  void type(const std::string& text) {
    for (char c : text) script.push_back(std::string(1, c));
  }
  void field(const std::string& text) {
    type(text);
    keys({kEnter});
  }

  // Plays the script on the fixture's files with the title lines drawn: true
  // when ACTION returned, false when it was waiting for a further key.
  bool play(void (*action)(State&)) {
    for (const char* name : {"LNACLE.DB1", "LNACLE.DB2", "LNACLE.UND"}) {
      std::filesystem::remove(name);
      if (files.count(name)) write_file(name, files[name]);
    }
    state.reset();
    fake = std::make_unique<ScriptedPlatform>();
    state = std::make_unique<State>(*fake);
    draw_title_lines(*state);
    for (const std::string& key : script) fake->keys({key});
    try {
      action(*state);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
  bool add() { return play(add_screen); }
  bool change() { return play(change_screen); }

  std::string row(int r) const { return row_text(*state, r); }
  std::string attrs(int r) const { return row_attrs(*state, r); }
  int cursor_row() const { return state->screen.cursor_row(); }
  PersonFields person(int n) { return read_family().people.at(n - 1); }
};

}  // namespace lin
