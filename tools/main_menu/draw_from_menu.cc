#include "main_menu/draw_from_menu.h"

#include <array>
#include <string>
#include <vector>

#include "console/program_launcher.h"
#include "console/prompts.h"
#include "console/screen_writing.h"
#include "db/database.h"
#include "maintain/screen_menu.h"
#include "select/name_entry.h"
#include "shell/menu_engine.h"
#include "shell/menu_text.h"
#include "state.h"

namespace lin {

namespace {

constexpr std::array<MenuPair, 8> kChartBar = {{
    {"PEDIGREE", "Boxes for the Person and Their Ancestors"},
    {"FAN", "Ancestors in Rings around the Person"},
    {"DESCENDANTS", "A Tree of Descendants with Their Partners"},
    {"WHEEL", "Descendants in Rings out from the Person"},
    {"HOURGLASS", "Ancestors above and Descendants below the Person"},
    {"RELATIONSHIP", "How Two Individuals Descend from Common Ancestors"},
    {"QUIT", "Return to MAIN Menu"},
    {"//", "//"},
}};

// lineacle-draw's name of each chart, in the bar's order.
constexpr const char* kChartNames[] = {"pedigree",    "fan",
                                       "descendants", "descendant-fan",
                                       "hourglass",   "relationship"};
constexpr int kRelationship = 6;
constexpr int kChartQuit = 7;

constexpr std::array<MenuPair, 3> kFormatBar = {{
    {"PDF", "LNACLE.PDF: a Page for the Printer"},
    {"SVG", "LNACLE.SVG: a Picture for the Browser, Selectable Text"},
    {"//", "//"},
}};

constexpr int kMessageColumn = 29;
constexpr int kProblemRow = 7;
constexpr const char* kDrawer = "lineacle-draw";

// The person chosen with the charts' lookup and browser, 0 for none.
int ask_for_person(State& s) {
  s.settings.selected_person = 0;
  select_individual(s);
  return s.settings.selected_person;
}

// The first line lineacle-draw said, without its name, for the screen.
std::string reason_of(const ProgramRun& run) {
  if (!run.started) {
    return std::string(kDrawer) + " is not installed beside LNACLE";
  }
  std::string line = run.errors.substr(0, run.errors.find('\n'));
  const std::string prefix = std::string(kDrawer) + ": ";
  if (line.starts_with(prefix)) line.erase(0, prefix.size());
  if (line.empty()) line = std::string(kDrawer) + " failed";
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  }
  return line.substr(0, kScreenColumns - 2);
}

}  // namespace

void draw_from_menu(State& s) {
  const int chart = run_screen_menu(s, kChartBar);
  if (chart == 0 || chart == kChartQuit) return;
  if (!ensure_database_loaded(s)) return;

  std::vector<std::string> args = {kChartNames[chart - 1]};
  const int first = ask_for_person(s);
  blank_rows(s.screen, 5, 24);
  if (first == 0) return;
  args.push_back(std::to_string(first));
  if (chart == kRelationship) {
    const std::string first_name = s.settings.selected_name;
    const int second = ask_for_person(s);
    blank_rows(s.screen, 5, 24);
    // The first stays the one selected, as after the charts' RELATIONS.
    s.settings.second_person = second;
    s.settings.second_name = s.settings.selected_name;
    s.settings.selected_person = first;
    s.settings.selected_name = first_name;
    if (second == 0) return;
    args.push_back(std::to_string(second));
  } else {
    const std::string before = s.settings.generations_text;
    enter_generations(s);
    blank_rows(s.screen, 5, 24);
    // Esc in the entry keeps the text as typed; only a number is passed on.
    const std::string& typed = s.settings.generations_text;
    if (typed.empty() || typed.find_first_not_of(" 0123456789") != typed.npos) {
      s.settings.generations_text = before;
      return;
    }
    args.insert(args.end(),
                {"--generations", std::to_string(std::stoi(typed))});
  }
  const int format = run_screen_menu(s, kFormatBar);
  if (format == 0) return;
  const std::string file = format == 1 ? "LNACLE.PDF" : "LNACLE.SVG";
  args.insert(args.end(), {"-o", file});

  Screen& screen = s.screen;
  show_blinking_message(screen, s.platform, kMessageColumn, "Drawing " + file);
  // From beside this program, with an argument vector: no shell reads a
  // name, and nothing it says reaches the terminal.
  const ProgramRun run = run_program_beside(kDrawer, args);
  screen.move_cursor(kMessageRow, kMessageColumn);
  screen.put_text(std::string(30, ' '));
  if (!run.started || run.status != 0) {
    screen.move_cursor(kProblemRow, 2);
    screen.put_text(reason_of(run));
    show_notice(s, "", file, " not drawn ... ");
    blank_rows(s.screen, kProblemRow, kProblemRow);
    return;
  }
  show_notice(s, "Chart drawn to ", file, " ... ");
}

}  // namespace lin
