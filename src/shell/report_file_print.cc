#include "shell/report_file_print.h"

#include "state.h"

namespace lin {

void print_report_file(State&) {}
void print_report_strip(State&, int, int&) {}
void print_heading_block(State&, int, const std::string&) {}

}  // namespace lin
