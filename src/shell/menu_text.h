// The built-in menu text: keyword and description pairs, "/*" pairs between
// menus and a "//" pair at the end; and the named positions of the menus'
// items, which the compiler finds in the text.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace lin {

// One entry of a menu text: an item, a separator or the end mark, told apart by the keyword alone.
// Both members are views that own nothing, so the characters must outlive the pair. Literals do;
// load_menu_table copies items into strings of its own.
struct MenuPair {
  // The first character is also the key that chooses the item. run_menu turns typed small letters
  // into capitals, so a keyword beginning with a small letter could not be chosen by typing it;
  // digits, as in "1st", work unchanged.
  std::string_view keyword;
  std::string_view description;
};

// The position (from 1) of KEYWORD among the items of menu MENU (from 1) of
// TEXT. Evaluated by the compiler only: a keyword that menu does not hold
// makes no constant, and the build fails.
consteval int menu_item(std::span<const MenuPair> text, int menu,
                        std::string_view keyword) {
  // The text opens directly with menu 1, without a separator before it.
  int m = 1;
  int item = 0;
  for (const MenuPair& pair : text) {
    // Stops the search at the end mark, so pairs behind it are not found, just as they are not
    // loaded.
    if (pair.keyword == "//") break;
    if (pair.keyword == "/*") {
      ++m;
      item = 0;
      continue;
    }
    // Counted before the comparison, so the first item is 1 and 0 stays free for Esc. RUN in menu
    // 2 comes second after the separator and gives 2.
    ++item;
    // The match is exact, capitals included: "IDs" is found, "IDS" is not. Of two equal keywords
    // in a menu the first wins.
    if (m == menu && pair.keyword == keyword) return item;
  }
  // Also reached when MENU is higher than the number of menus in TEXT.
  throw "the menu has no such keyword";
}

// How many menus TEXT holds.
consteval int menu_count(std::span<const MenuPair> text) {
  // Starts at 1 because separators stand between menus: 14 of them make 15 menus.
  int menus = 1;
  for (const MenuPair& pair : text) {
    if (pair.keyword == "//") return menus;
    if (pair.keyword == "/*") ++menus;
  }
  // The loader would accept a text without an end pair, but a count of one stops the build.
  throw "the menu text has no end";
}

// The chart module's fifteen menus, in menu-number order.
std::span<const MenuPair> menu_text();

inline constexpr MenuPair kMenuSeparator{"/*", "/*"};

// 58 items, 14 separators and the end pair make 73. Adding an item means raising this size, or the
// build fails, and raising kMenuItems, or the loader runs out of room. The order of the pairs
// fixes menu numbers, positions and the order on the bar. Bars are cut at column 80: CHARTS
// already takes 74 columns, so a ninth keyword there would have 6.
inline constexpr std::array<MenuPair, 73> kMenuText = {{
    // 1: CHARTS
    {"PEDIGREE", "Standard Pedigree Chart"},
    {"DESCENDANTS", "Indented Free-Form Descendants Chart"},
    {"ANCESTORS", "Indented Free-Form Ancestors Chart"},
    {"FAMILY", "Family Group Charts"},
    {"RELATIONS", "Family Relationships"},
    {"SCAN", "Partial Name Scan/Search"},
    {"OPTIONS", "Specify Global Output Options"},
    {"QUIT", "Return to MAIN Menu"},
    kMenuSeparator,
    // 2: PEDIGREE
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Pedigree Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 3: DESCENDANTS
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Descendants Chart Program"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 4: ANCESTORS
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Ancestors Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 5: FAMILY
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Family Group Chart Program"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 6: RELATIONS
    {"SELECT", "Select Individuals for Relationship"},
    {"RUN", "Run Relationship Program"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 7: SCAN
    {"SELECT", "Partial Name for Scan"},
    {"RUN", "Run Search/Scan Program"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 8: RELATIONS selection
    {"1st", "Select 1st Individual Name"},
    {"2nd", "Select 2nd Individual Name"},
    {"QUIT", "Return to RELATIONS Menu"},
    kMenuSeparator,
    // 9: QUIT confirmation
    {"NO", "Cancel Quit - Stay in CHARTS"},
    {"YES", "Exit Charts - Return to MAIN Menu"},
    kMenuSeparator,
    // 10: IDs
    {"NO", "Do Not Print IDs"},
    {"YES", "Print IDs"},
    kMenuSeparator,
    // 11: DATES
    {"NO", "Do Not Print Birth/Death Dates"},
    {"YES", "Print Birth/Death Dates"},
    kMenuSeparator,
    // 12: OPTIONS
    {"DISKETTE", "Diskette-File Options"},
    {"PRINTER", "Turn Printer Mode On or Off"},
    {"WAITING", "Turn [WAITING] Message On or Off"},
    {"QUIT", "Return to CHARTS Menu"},
    kMenuSeparator,
    // 13: DISKETTE
    {"OPEN", "Start Writing to Diskette-File"},
    {"CLOSE", "Stop Writing to Diskette-File"},
    {"PRINT", "Print the Diskette-File"},
    {"ERASE", "Reset/Empty the Diskette-File"},
    {"QUIT", "Return to OPTIONS Menu"},
    kMenuSeparator,
    // 14: PRINTER
    {"NO", "Do not create Printer Reports"},
    {"YES", "Create Printer Reports"},
    {"QUIT", "Return to OPTIONS Menu"},
    kMenuSeparator,
    // 15: WAITING (YES first, unlike the other yes/no menus)
    {"YES", "Pause at Bottom-of-Screen"},
    {"NO", "Do not pause at Bottom-of-Screen"},
    {"QUIT", "Return to OPTIONS Menu"},
    {"//", "//"},
}};

// The menus by number, as run_menu takes them.
namespace menus {
// These numbers are written by hand and must follow the order of the blocks in kMenuText. Swapping
// two blocks with the same keywords, such as IDs and DATES, would still compile but show the wrong
// menu.
inline constexpr int kCharts = 1;
inline constexpr int kPedigree = 2;
inline constexpr int kDescendants = 3;
inline constexpr int kAncestors = 4;
inline constexpr int kFamily = 5;
inline constexpr int kRelations = 6;
inline constexpr int kScan = 7;
inline constexpr int kRelationsSelect = 8;
// The confirmation menu, number 9; charts_items::kQuit is the position of the QUIT item, 8.
inline constexpr int kQuit = 9;
inline constexpr int kIds = 10;
inline constexpr int kDates = 11;
inline constexpr int kOptions = 12;
inline constexpr int kDiskette = 13;
inline constexpr int kPrinter = 14;
// Must stay the highest number, since the check below compares it with the count of menus.
inline constexpr int kWaiting = 15;
}  // namespace menus
// Catches a menu added to or removed from the text without its number here; it does not check the
// order.
static_assert(menu_count(kMenuText) == menus::kWaiting);

// The positions of each menu's items, as run_menu returns them (0 is Esc).
namespace charts_items {
// Position 1 on the CHARTS bar, whereas menus::kPedigree is menu number 2. The two sets share
// names but not values, so a result of run_menu can't be passed back to it as a menu number.
inline constexpr int kPedigree =
    menu_item(kMenuText, menus::kCharts, "PEDIGREE");
inline constexpr int kDescendants =
    menu_item(kMenuText, menus::kCharts, "DESCENDANTS");
inline constexpr int kAncestors =
    menu_item(kMenuText, menus::kCharts, "ANCESTORS");
inline constexpr int kFamily = menu_item(kMenuText, menus::kCharts, "FAMILY");
inline constexpr int kRelations =
    menu_item(kMenuText, menus::kCharts, "RELATIONS");
inline constexpr int kScan = menu_item(kMenuText, menus::kCharts, "SCAN");
inline constexpr int kOptions = menu_item(kMenuText, menus::kCharts, "OPTIONS");
// Position 8, returned alike for a typed Q and for Enter on QUIT.
inline constexpr int kQuit = menu_item(kMenuText, menus::kCharts, "QUIT");
}  // namespace charts_items

// The submenus of the charts that take SELECT and RUN.
namespace pedigree_items {
// QUIT has no constant in this submenu: choosing it returns 6, which callers must expect besides
// the 0 of Esc.
inline constexpr int kSelect = menu_item(kMenuText, menus::kPedigree, "SELECT");
inline constexpr int kRun = menu_item(kMenuText, menus::kPedigree, "RUN");
inline constexpr int kGenerations =
    menu_item(kMenuText, menus::kPedigree, "GENERATIONS");
inline constexpr int kDates = menu_item(kMenuText, menus::kPedigree, "DATES");
inline constexpr int kIds = menu_item(kMenuText, menus::kPedigree, "IDs");
}  // namespace pedigree_items

namespace descendants_items {
inline constexpr int kSelect =
    menu_item(kMenuText, menus::kDescendants, "SELECT");
inline constexpr int kRun = menu_item(kMenuText, menus::kDescendants, "RUN");
// Position 3, not 4 as in PEDIGREE and ANCESTORS, because this menu has no GENERATIONS. Code
// shared by the chart menus can't use one menu's constants for another.
inline constexpr int kDates =
    menu_item(kMenuText, menus::kDescendants, "DATES");
inline constexpr int kIds = menu_item(kMenuText, menus::kDescendants, "IDs");
}  // namespace descendants_items

namespace ancestors_items {
// The values equal those of pedigree_items today, but each is looked up in its own menu and
// follows a change there.
inline constexpr int kSelect =
    menu_item(kMenuText, menus::kAncestors, "SELECT");
inline constexpr int kRun = menu_item(kMenuText, menus::kAncestors, "RUN");
inline constexpr int kGenerations =
    menu_item(kMenuText, menus::kAncestors, "GENERATIONS");
inline constexpr int kDates = menu_item(kMenuText, menus::kAncestors, "DATES");
inline constexpr int kIds = menu_item(kMenuText, menus::kAncestors, "IDs");
}  // namespace ancestors_items

namespace family_items {
// FAMILY, RELATIONS and SCAN each hold SELECT, RUN and QUIT, so 3 means QUIT in all three.
inline constexpr int kSelect = menu_item(kMenuText, menus::kFamily, "SELECT");
inline constexpr int kRun = menu_item(kMenuText, menus::kFamily, "RUN");
}  // namespace family_items

namespace relations_items {
inline constexpr int kSelect =
    menu_item(kMenuText, menus::kRelations, "SELECT");
inline constexpr int kRun = menu_item(kMenuText, menus::kRelations, "RUN");
}  // namespace relations_items

namespace scan_items {
inline constexpr int kSelect = menu_item(kMenuText, menus::kScan, "SELECT");
inline constexpr int kRun = menu_item(kMenuText, menus::kScan, "RUN");
}  // namespace scan_items

namespace relations_select_items {
// Named in words because a C++ name can't begin with a digit. The positions 1 and 2 match the
// digits typed to choose them.
inline constexpr int kFirst =
    menu_item(kMenuText, menus::kRelationsSelect, "1st");
inline constexpr int kSecond =
    menu_item(kMenuText, menus::kRelationsSelect, "2nd");
}  // namespace relations_select_items

namespace quit_items {
// NO comes first, so after loading, Enter alone on the confirmation cancels the quit.
inline constexpr int kNo = menu_item(kMenuText, menus::kQuit, "NO");
inline constexpr int kYes = menu_item(kMenuText, menus::kQuit, "YES");
}  // namespace quit_items

namespace ids_items {
// The answers are 1 and 2, not 0 and 1: a result of 0 is Esc, not NO.
inline constexpr int kNo = menu_item(kMenuText, menus::kIds, "NO");
inline constexpr int kYes = menu_item(kMenuText, menus::kIds, "YES");
}  // namespace ids_items

namespace dates_items {
inline constexpr int kNo = menu_item(kMenuText, menus::kDates, "NO");
inline constexpr int kYes = menu_item(kMenuText, menus::kDates, "YES");
}  // namespace dates_items

namespace options_items {
// Position 1 of OPTIONS; the submenu of the same name is menu 13.
inline constexpr int kDiskette =
    menu_item(kMenuText, menus::kOptions, "DISKETTE");
inline constexpr int kPrinter =
    menu_item(kMenuText, menus::kOptions, "PRINTER");
inline constexpr int kWaiting =
    menu_item(kMenuText, menus::kOptions, "WAITING");
}  // namespace options_items

namespace diskette_items {
inline constexpr int kOpen = menu_item(kMenuText, menus::kDiskette, "OPEN");
inline constexpr int kClose = menu_item(kMenuText, menus::kDiskette, "CLOSE");
inline constexpr int kPrint = menu_item(kMenuText, menus::kDiskette, "PRINT");
inline constexpr int kErase = menu_item(kMenuText, menus::kDiskette, "ERASE");
// Position 5.
inline constexpr int kQuit = menu_item(kMenuText, menus::kDiskette, "QUIT");
}  // namespace diskette_items

namespace printer_items {
// A third item, QUIT, returns 3 here and in WAITING, so a result other than kYes does not mean NO.
inline constexpr int kNo = menu_item(kMenuText, menus::kPrinter, "NO");
inline constexpr int kYes = menu_item(kMenuText, menus::kPrinter, "YES");
}  // namespace printer_items

namespace waiting_items {
// YES is 1 and NO is 2, the reverse of the other yes/no menus, so a result must be compared with
// this menu's own constants.
inline constexpr int kYes = menu_item(kMenuText, menus::kWaiting, "YES");
inline constexpr int kNo = menu_item(kMenuText, menus::kWaiting, "NO");
}  // namespace waiting_items

}  // namespace lin
