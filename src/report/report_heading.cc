#include "report/report_heading.h"

#include <string>

#include "db/database.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

namespace {

// Form feed, cancel condensed print, 1/6 inch line spacing.
constexpr std::string_view kNewPageCodes =
    "\f\x12\x1b"
    "2";
// Condensed print, 1/8 inch line spacing.
constexpr std::string_view kCondensedCodes =
    "\x0f\x1b"
    "0";

// TEXT preceded by half the free columns of an 80-column line, halves
// rounded up; no blanks when it fills the line.
std::string centred(const std::string& text) {
  std::size_t free =
      text.size() < kScreenColumns ? kScreenColumns - text.size() : 0;
  return std::string((free + 1) / 2, ' ') + text;
}

// MM-DD-YY from the platform's MM-DD-YYYY.
std::string short_date(const std::string& date) {
  if (date.size() < 8) return date;
  return date.substr(0, 6) + date.substr(date.size() - 2);
}

}  // namespace

void start_report(State& s) {
  const bool printing = on_only_if_yes(s.settings.printer_on);
  if (printing) s.printer.printer_text(kNewPageCodes);
  s.screen.clear_screen();

  emit_chart_line(s,
                  std::string(71, '=') + " " + short_date(s.platform.today()));

  const int person = s.settings.selected_person;
  const bool known = person >= 1 && person <= kMaxIndividuals;
  std::string title = s.report.report_title;
  if (known) title += person_label(s, s.people.person_name[person], person);
  emit_chart_line(s, centred(title));

  if (on_unless_no(s.settings.dates_on) && known) {
    PersonRecord record = read_person_record(s, person);
    emit_chart_line(
        s, centred("(b." + record.field(PersonField::birth_date) + " d." +
                   record.field(PersonField::death_date) + ")"));
  }

  emit_chart_line(s, std::string(80, '='));
  emit_chart_line(s, "");
  if (s.report.report_width > 80 && printing) {
    s.printer.printer_text(kCondensedCodes);
  }
}

std::string person_label(const State& s, const std::string& name, int number) {
  if (!on_unless_no(s.settings.ids_on)) return name;
  return name + "  (ID=" + std::to_string(number) + ")";
}

}  // namespace lin
