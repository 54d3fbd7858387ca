#include "charts/pedigree.h"

#include <array>
#include <string>

#include "charts/ancestor_slots.h"
#include "console/text.h"
#include "db/database.h"
#include "db/person_record.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

namespace {

constexpr int kMaxPedigreeGenerations = 8;
constexpr int kColumnWidth = 32;
constexpr int kNameWidth = 27;

// Connector flags of columns 1..G; column G + 1 is read for the entries of
// the last generation and is never opened.
using ConnectorFlags = std::array<bool, kMaxPedigreeGenerations + 2>;

std::string prefix(const ConnectorFlags& open, int generation) {
  std::string text;
  for (int c = 1; c < generation; ++c) {
    text += open[c] ? "|" : " ";
    text.append(kColumnWidth - 1, ' ');
  }
  return text;
}

// The name line of slot S and, with dates on, its date line.
void emit_slot_lines(State& s, ConnectorFlags& open, int slot) {
  const bool dates = on_unless_no(s.settings.dates_on);
  if (slot == 1) {
    emit_chart_line(s, "|");
    if (dates) emit_chart_line(s, "|");
    return;
  }
  const int generation = slot_generation(slot);
  const int individual = s.slots.second_ancestor_table[slot];
  const std::string lead = prefix(open, generation);

  std::string name = name_of(s.people, individual);
  name.append(kNameWidth, '_');
  name.resize(kNameWidth);
  const int number = on_only_if_yes(s.settings.ids_on) ? individual : slot;

  // A father opens the connector that runs down to his wife's entry.
  open[generation] = slot % 2 == 0;
  const char* trailing = open[generation + 1] ? "|" : " ";

  emit_chart_line(s,
                  lead + "|" + zero_padded(number, 3) + " " + name + trailing);
  if (!dates) return;
  std::string life = "b.          d.             ";
  if (individual != 0) {
    const PersonRecord record = read_person_record(s, individual);
    life = "b." + record.field(PersonField::birth_date) + " d." +
           record.field(PersonField::death_date) + "    ";
  }
  emit_chart_line(s, lead + "|    " + life + trailing);
}

}  // namespace

void pedigree_chart(State& s) {
  if (!check_run_ready(s)) return;
  clear_ancestor_table(s);
  const int g = generation_count(s, kMaxPedigreeGenerations);
  s.report.report_width = g > 3 ? 132 : 80;
  s.report.report_title = "PEDIGREE of ";
  start_report(s);
  fill_pedigree_slots(s, g);

  ConnectorFlags open{};
  const int lines = (1 << g) - 1;
  for (int j = 1; j <= lines; ++j) emit_slot_lines(s, open, walk_slot(s, g, j));

  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
