/*
 * Prints the indented list from the slot tables: the tree is filled from the selected person, then
 * one walk over its slots prints those that hold an individual. Clearing the counters and filling
 * the slots must come before the walk, since both tables live in State and keep values from
 * earlier use.
 */
#include "charts/ancestors.h"

#include <algorithm>

#include "charts/ancestor_slots.h"
#include "db/database.h"
#include "db/person_record.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

namespace {

constexpr int kMaxAncestorGenerations = 11;
constexpr int kColumnWidth = 8;

}  // namespace

std::string append_life_years(State& s, const std::string& text,
                              int individual) {
  // Tested before the read, so no record is fetched when dates are off.
  if (!on_unless_no(s.settings.dates_on)) return text;
  return append_life_years(s, text, read_person_record(s, individual));
}

std::string append_life_years(const State& s, const std::string& text,
                              const PersonRecord& record) {
  if (!on_unless_no(s.settings.dates_on)) return text;
  // Characters 6-9 of a date hold its year.
  return text + " (" + record.field(PersonField::birth_date).substr(5, 4) +
         "-" + record.field(PersonField::death_date).substr(5, 4) + ")";
}

void ancestors_chart(State& s) {
  if (!check_run_ready(s)) return;
  s.report.report_width = 80;
  s.report.report_title = "ANCESTORS of ";
  start_report(s);
  clear_ancestor_table(s);
  const int g = generation_count(s, kMaxAncestorGenerations);
  fill_pedigree_slots(s, g);

  // Eleven generations would take 88 characters, but the heading lines hold 80; 0 generations give
  // four empty lines.
  const std::size_t heading_width =
      static_cast<std::size_t>(std::min(kColumnWidth * g, 80));
  for (std::string_view line : kAncestorsHeading) {
    emit_chart_line(s, std::string(line.substr(0, heading_width)));
  }

  // The pedigree chart's walk; every level's counter advances for each of its
  // lines, empty slots included.
  const int lines = (1 << g) - 1;
  for (int j = 1; j <= lines; ++j) {
    const int slot = walk_slot(s, g, j);
    const int individual = s.slots.second_ancestor_table[slot];
    // This test must precede the use of the number as an index into person_name.
    if (individual <= 0 || individual > kMaxIndividuals) continue;
    const int generation = slot_generation(slot);
    std::string line = "|";
    for (int c = 0; c < generation; ++c) line += "       |";
    // The years join the name first, so the ID comes after them.
    line += person_label(
        s, append_life_years(s, s.people.person_name[individual], individual),
        individual);
    emit_chart_line(s, std::move(line));
  }

  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
