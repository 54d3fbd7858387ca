#include "shell/menu_text.h"

#include <array>

namespace lin {
namespace {

constexpr MenuPair kSeparator{"/*", "/*"};

constexpr std::array<MenuPair, 73> kMenuText = {{
    // 1: CHARTS
    {"PEDIGREE", "Standard Pedigree Chart"},
    {"DESCENDANTS", "Indented Free-Form Descendants Chart"},
    {"ANCESTORS", "Indented Free-Form Ancestors Chart"},
    {"FAMILY", "Family Group Charts"},
    {"RELATIONS", "Family Relationships"},
    {"SCAN", "Partial Name Scan/Search"},
    {"OPTIONS", "Specify Global Output Options"},
    {"QUIT", "Return to MAIN Menu"},
    kSeparator,
    // 2: PEDIGREE
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Pedigree Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 3: DESCENDANTS
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Descendants Chart Program"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 4: ANCESTORS
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Ancestors Chart Program"},
    {"GENERATIONS", "Set Number of Generations"},
    {"DATES", "Set Print Birth/Death Dates"},
    {"IDs", "Set Print Individual Identification Numbers"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 5: FAMILY
    {"SELECT", "Select Individual to Chart"},
    {"RUN", "Run Family Group Chart Program"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 6: RELATIONS
    {"SELECT", "Select Individuals for Relationship"},
    {"RUN", "Run Relationship Program"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 7: SCAN
    {"SELECT", "Partial Name for Scan"},
    {"RUN", "Run Search/Scan Program"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 8: RELATIONS selection
    {"1st", "Select 1st Individual Name"},
    {"2nd", "Select 2nd Individual Name"},
    {"QUIT", "Return to RELATIONS Menu"},
    kSeparator,
    // 9: QUIT confirmation
    {"NO", "Cancel Quit - Stay in CHARTS"},
    {"YES", "Exit Charts - Return to MAIN Menu"},
    kSeparator,
    // 10: IDs
    {"NO", "Do Not Print IDs"},
    {"YES", "Print IDs"},
    kSeparator,
    // 11: DATES
    {"NO", "Do Not Print Birth/Death Dates"},
    {"YES", "Print Birth/Death Dates"},
    kSeparator,
    // 12: OPTIONS
    {"DISKETTE", "Diskette-File Options"},
    {"PRINTER", "Turn Printer Mode On or Off"},
    {"WAITING", "Turn [WAITING] Message On or Off"},
    {"QUIT", "Return to CHARTS Menu"},
    kSeparator,
    // 13: DISKETTE
    {"OPEN", "Start Writing to Diskette-File"},
    {"CLOSE", "Stop Writing to Diskette-File"},
    {"PRINT", "Print the Diskette-File"},
    {"ERASE", "Reset/Empty the Diskette-File"},
    {"QUIT", "Return to OPTIONS Menu"},
    kSeparator,
    // 14: PRINTER
    {"NO", "Do not create Printer Reports"},
    {"YES", "Create Printer Reports"},
    {"QUIT", "Return to OPTIONS Menu"},
    kSeparator,
    // 15: WAITING (YES first, unlike the other yes/no menus)
    {"YES", "Pause at Bottom-of-Screen"},
    {"NO", "Do not pause at Bottom-of-Screen"},
    {"QUIT", "Return to OPTIONS Menu"},
    {"//", "//"},
}};

}  // namespace

std::span<const MenuPair> menu_text() { return kMenuText; }

}  // namespace lin
