// What the chart tests share: a fresh folder and State, a database built
// from PersonSpecs, and the report file read back line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "db/database.h"
#include "state.h"
#include "support/person_records.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {

struct ChartTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};

  // Writes and loads the database, switches the pause off and the report
  // file on, selects the first individual and scripts the final Esc.
  void load(const std::vector<PersonSpec>& people,
            const std::vector<std::string>& places = {}) {
    make_individuals_file(people);
    if (!places.empty()) make_place_file(places);
    load_database(s);
    // Assigned as strings: GCC 12 at -O3 misreads a literal assignment here
    // (a false -Wrestrict warning).
    s.settings.pause_on = std::string("N");
    s.settings.report_file_on = std::string("Y");
    s.report_file.open_append("LNACLE.RPT");
    s.settings.selected_person = 1;
    fake.keys({kEsc});
  }

  // Every line of LNACLE.RPT.
  static std::vector<std::string> report_lines() {
    std::vector<std::string> lines;
    const std::string bytes = read_file("LNACLE.RPT");
    std::size_t at = 0;
    while (at < bytes.size()) {
      std::size_t end = bytes.find("\r\n", at);
      if (end == std::string::npos) end = bytes.size();
      lines.push_back(bytes.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // The lines after the heading (after its closing rule and empty line).
  static std::vector<std::string> body_lines() {
    std::vector<std::string> lines = report_lines();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i] == std::string(80, '=')) {
        return {lines.begin() + static_cast<long>(i) + 2, lines.end()};
      }
    }
    ADD_FAILURE() << "no report heading";
    return {};
  }

  // The chart ran to its end: the final Esc taken and the screen cleared.
  void expect_finished() const {
    EXPECT_EQ(fake.keys_left(), 0u);
    EXPECT_EQ(s.screen.cursor_row(), 1);
    EXPECT_EQ(s.screen.cursor_column(), 1);
  }

  static std::string blanks(std::size_t n) { return std::string(n, ' '); }
};

// Compares two line lists line by line, so a failure names the line.
inline void expect_lines(const std::vector<std::string>& actual,
                         const std::vector<std::string>& expected) {
  for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(i < actual.size() ? actual[i] : "<missing>",
              i < expected.size() ? expected[i] : "<none>");
  }
}

}  // namespace lin
