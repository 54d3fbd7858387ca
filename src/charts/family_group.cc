#include "charts/family_group.h"

#include <string>
#include <string_view>
#include <utility>

#include "db/database.h"
#include "db/person_record.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

namespace {

const std::string kDashLine = "   " + std::string(75, '-');

// A label followed by 80 blanks, the canvas of every label line.
std::string label_line(std::string_view label) {
  return std::string(label) + std::string(80, ' ');
}

// Writes TEXT over LINE from COLUMN (from 1), cut to WIDTH characters; a
// shorter text leaves the rest of the slot as it was.
void put_at(std::string& line, int column, std::string_view text, int width) {
  const std::size_t start = static_cast<std::size_t>(column - 1);
  const std::size_t count =
      std::min(text.size(), static_cast<std::size_t>(width));
  line.replace(start, count, text.substr(0, count));
}

void put_at(std::string& line, int column, std::string_view text) {
  put_at(line, column, text, static_cast<int>(text.size()));
}

// A label line of the couple block, with the bar between the two sides.
std::string couple_line(std::string_view label) {
  std::string line = label_line(label);
  put_at(line, 46, "|");
  return line;
}

std::string place_of(State& s, const PersonRecord& record, PersonField f) {
  return read_place_record(s, record.number(f)).place_text;
}

PersonRecord record_or_blank(State& s, int individual) {
  if (individual > 0) return read_person_record(s, individual);
  return PersonRecord{blank_person_record()};
}

void emit_couple_block(State& s, int husband, int wife) {
  const PersonRecord h = record_or_blank(s, husband);
  const PersonRecord w = record_or_blank(s, wife);
  const std::string h_birth = place_of(s, h, PersonField::birth_place_record);
  const std::string h_death = place_of(s, h, PersonField::death_place_record);
  const std::string h_marriage =
      place_of(s, h, PersonField::marriage_place_record);
  const std::string w_birth = place_of(s, w, PersonField::birth_place_record);
  const std::string w_death = place_of(s, w, PersonField::death_place_record);

  std::string line = kDashLine;
  put_at(line, 14, "Husband");
  put_at(line, 48, "Wife");
  emit_chart_line(s, line);

  line = couple_line("     Name: |");
  put_at(line, 14, name_of(s.people, husband), 26);
  put_at(line, 48, name_of(s.people, wife), 26);
  emit_chart_line(s, line);

  line = couple_line("        b. |");
  put_at(line, 14, h.field(PersonField::birth_date), 9);
  put_at(line, 24, h_birth, 20);
  put_at(line, 48, w.field(PersonField::birth_date), 9);
  put_at(line, 58, w_birth, 20);
  emit_chart_line(s, line);

  line = couple_line("        d. |");
  put_at(line, 14, h.field(PersonField::death_date), 9);
  put_at(line, 24, h_death, 20);
  put_at(line, 48, w.field(PersonField::death_date), 9);
  put_at(line, 58, w_death, 20);
  emit_chart_line(s, line);

  // The marriage is the husband's record's: the wife side stays blank.
  line = couple_line("        m. |");
  put_at(line, 14, h.field(PersonField::marriage_date), 9);
  put_at(line, 24, h_marriage, 20);
  emit_chart_line(s, line);

  line = couple_line("   Father: |");
  put_at(line, 14, name_of(s.people, relative_of(s.people.father, husband)),
         26);
  put_at(line, 48, name_of(s.people, relative_of(s.people.father, wife)), 26);
  emit_chart_line(s, line);

  line = couple_line("   Mother: |");
  put_at(line, 14, name_of(s.people, relative_of(s.people.mother, husband)),
         26);
  put_at(line, 48, name_of(s.people, relative_of(s.people.mother, wife)), 26);
  emit_chart_line(s, line);

  emit_chart_line(s, "");

  line = kDashLine;
  put_at(line, 14, "Children");
  emit_chart_line(s, line);
}

void emit_child_block(State& s, int child, const PersonRecord& record,
                      int count) {
  std::string line = label_line("   1.   n. |");
  const std::string number = std::to_string(count);
  // Right-aligned so that the last digit stands in column 4.
  put_at(line, 5 - static_cast<int>(number.size()), number);
  put_at(line, 7, record.sex() == '2' ? "F" : "M");
  put_at(line, 14, name_of(s.people, child), 26);
  put_at(line, 46, "b.");
  put_at(line, 49, record.field(PersonField::birth_date), 9);
  put_at(line, 59, place_of(s, record, PersonField::birth_place_record), 20);
  emit_chart_line(s, line);

  line = label_line("           |");
  put_at(line, 46, "d.");
  put_at(line, 49, record.field(PersonField::death_date), 9);
  put_at(line, 59, place_of(s, record, PersonField::death_place_record), 20);
  emit_chart_line(s, line);

  line = label_line("           | m.");
  put_at(line, 17, name_of(s.people, relative_of(s.people.spouse, child)), 26);
  put_at(line, 49, record.field(PersonField::marriage_date), 9);
  put_at(line, 59, place_of(s, record, PersonField::marriage_place_record), 20);
  emit_chart_line(s, line);

  line = kDashLine;
  put_at(line, 12, "+");
  emit_chart_line(s, line);
}

}  // namespace

PlaceRecord read_place_record(State& s, long number) {
  if (number < 1 || number > kMaxPlaces) return {};
  return {s.place_file.read(number)};
}

void family_group_sheet(State& s) {
  if (!check_run_ready(s)) return;
  s.report.report_width = 80;
  s.report.report_title = "FAMILY GROUP SHEET for ";
  start_report(s);

  int husband = s.settings.selected_person;
  int wife = relative_of(s.people.spouse, husband);
  if (read_person_record(s, husband).sex() == '2') std::swap(husband, wife);
  emit_couple_block(s, husband, wife);

  int count = 0;
  const int last = std::min(s.people.person_count, kMaxIndividuals);
  for (int k = 1; k <= last; ++k) {
    if (s.people.father[k] != husband || s.people.mother[k] != wife) continue;
    const PersonRecord record = read_person_record(s, k);
    if (record.is_further_marriage()) continue;
    ++count;
    emit_child_block(s, k, record, count);
  }

  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
