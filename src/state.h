// All shared state of the chart module in one aggregate: the screen, the
// files, the settings, the menu table, the person tables, the report buffer
// and the ancestor slots. Every operation is a free function over it.
#pragma once

#include <string>
#include <string_view>

#include "charts/ancestor_slots.h"
#include "console/files.h"
#include "console/platform.h"
#include "console/printer.h"
#include "console/prompts.h"
#include "console/screen.h"
#include "db/database_files.h"
#include "db/person_tables.h"
#include "relate/relation_words.h"
#include "report/report_state.h"
#include "shell/menu_table.h"
#include "shell/settings.h"

namespace lin {

struct State {
  explicit State(Platform& p) : platform(p) {}
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  Platform& platform;
  Screen screen;
  Printer printer{kPrinterFileName};
  RecordFile individuals_file;  // file 1, LNACLE.DB1
  RecordFile place_file;        // file 2, LNACLE.DB2
  TextFile report_file;         // file 3, LNACLE.RPT
  Settings settings;
  MenuTable menus;
  PersonTables people;
  ReportState report;
  AncestorSlots slots;
  RelationWords relation_words;
};

// Shows the screen and waits for the next key.
inline std::string wait_key(State& s) { return s.platform.wait_key(s.screen); }

// The row-25 prompts (console/prompts.h) on the State's screen.
inline void wait_for_escape(State& s) { wait_for_escape(s.screen, s.platform); }
inline void show_notice(State& s, std::string_view first,
                        std::string_view highlighted, std::string_view last) {
  show_notice(s.screen, s.platform, first, highlighted, last);
}

}  // namespace lin
