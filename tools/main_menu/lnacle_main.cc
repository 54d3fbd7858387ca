// LNACLE: the package's main menu on the real terminal.
#include "console/terminal_main.h"
#include "main_menu/main_menu.h"
#include "state.h"

namespace {

constexpr lin::ExitStatus kExitStatuses[] = {
    {0, "QUIT"},
    {1,
     "a file or the terminal failed, or lineacle-charts could not be "
     "started"},
    {2, "a bad argument, or no usable 80x25 terminal"},
};

constexpr lin::ProgramHelp kHelp = {
    "LNACLE",
    "usage: LNACLE\n"
    "  The main menu of the package, full screen on an 80x25 terminal:\n"
    "  CHARTS starts lineacle-charts from the folder of this program,\n"
    "  DRAW draws a pedigree, fan, descendants, descendant fan, hourglass\n"
    "  or relationship chart as LNACLE.PDF or LNACLE.SVG with\n"
    "  lineacle-draw from the same folder,\n"
    "  MAINTENANCE adds, changes, marries and deletes individuals,\n"
    "  renames and merges places, undoes, and imports and exports GEDCOM,\n"
    "  on LNACLE.DB1 and LNACLE.DB2 in the current folder, PRINT makes\n"
    "  LNACLE.PDF from LNACLE.PRN there, QUIT ends.\n"
    "  --help     show this text\n"
    "  --version  show the version\n",
    kExitStatuses,
};

void main_menu(lin::Platform& platform) {
  lin::State s(platform);
  lin::main_menu(s);
}

}  // namespace

int main(int argc, char** argv) {
  return lin::run_terminal_program(kHelp, argc, argv, main_menu);
}
