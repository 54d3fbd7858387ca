#include "report/report_line.h"

#include "state.h"

namespace lin {

void emit_report_line(State&) {}
void wait_for_escape(State&) {}
void show_notice(State&, std::string_view, std::string_view, std::string_view) {
}

}  // namespace lin
