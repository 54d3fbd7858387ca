// lineacle-charts: the chart module on the real terminal.
#include "console/terminal_main.h"
#include "shell/start_up.h"
#include "state.h"

namespace {

constexpr lin::ExitStatus kExitStatuses[] = {
    {0, "QUIT -> YES hands the terminal to LNACLE; its status is returned"},
    {1, "a file or the terminal failed, or LNACLE could not be started"},
    {2, "a bad argument, or no usable 80x25 terminal"},
};

constexpr lin::ProgramHelp kHelp = {
    "lineacle-charts",
    "usage: lineacle-charts\n"
    "  The chart module, full screen on an 80x25 terminal: pedigree,\n"
    "  ancestors and descendants charts, family group sheets, name scans\n"
    "  and relationships from LNACLE.DB1 and LNACLE.DB2 in the current\n"
    "  folder, to the screen, LNACLE.RPT and LNACLE.PRN there. QUIT starts\n"
    "  LNACLE from the folder of this program.\n"
    "  --help     show this text\n"
    "  --version  show the version\n",
    kExitStatuses,
};

void charts(lin::Platform& platform) {
  lin::State s(platform);
  lin::start_up(s);
}

}  // namespace

int main(int argc, char** argv) {
  return lin::run_terminal_program(kHelp, argc, argv, charts);
}
