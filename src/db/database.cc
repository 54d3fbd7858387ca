#include "db/database.h"

#include <string>

#include "console/text.h"
#include "db/database_pair.h"
#include "shell/menu_engine.h"
#include "state.h"

namespace lin {

static void show_empty_database_notice(State& s);

namespace {

// Bytes [start, start + width) of a record image, start counted from 1.
std::string_view record_field(const std::string& record, PersonField f) {
  const FieldPosition& p = field_position(f);
  return std::string_view(record).substr(p.start - 1, p.width);
}

// A stored relative that is no loaded individual reads as none, so no table
// is ever indexed out of range.
int relative_or_none(int n, int person_count) {
  return n >= 1 && n <= person_count ? n : 0;
}

}  // namespace

void load_database(State& s) {
  redraw_menu_choice(s);
  const RecoveredSave recovered = open_database_pair(
      s.settings.base_name, s.individuals_file, s.place_file, true);
  load_person_tables(s, recovered);
}

void load_person_tables(State& s, const RecoveredSave& recovered) {
  PersonTables& t = s.people;
  t = PersonTables{};

  show_blinking_message(s.screen, s.platform, 26, "Loading Lineacle Data Base");

  for (int n = 1; n <= kMaxIndividuals; ++n) {
    const std::string& record = s.individuals_file.read_next();
    if (rounded_value(record_field(record, PersonField::record_number)) != n) {
      break;
    }
    t.father[n] = static_cast<int>(
        rounded_value(record_field(record, PersonField::father_number)));
    t.mother[n] = static_cast<int>(
        rounded_value(record_field(record, PersonField::mother_number)));
    t.spouse[n] = static_cast<int>(
        rounded_value(record_field(record, PersonField::spouse_number)));
    t.person_name[n] = short_name(record_field(record, PersonField::name));
    t.person_count = n;
  }
  for (int n = 1; n <= t.person_count; ++n) {
    t.father[n] = relative_or_none(t.father[n], t.person_count);
    t.mother[n] = relative_or_none(t.mother[n], t.person_count);
    t.spouse[n] = relative_or_none(t.spouse[n], t.person_count);
  }

  s.screen.move_cursor(kMessageRow, 1);
  s.screen.put_text(std::string(kScreenColumns - 1, ' '));
  if (recovered.what == SaveRecovery::kFinished) {
    show_notice(s, "Interrupted save ", "FINISHED",
                ", new Data Base in use ... ");
  } else if (recovered.what == SaveRecovery::kUndone) {
    show_notice(s, "Interrupted save ", "UNDONE", ", old Data Base kept ... ");
  }
}

bool ensure_database_loaded(State& s) {
  if (s.people.person_count == 0) {
    load_database(s);
    if (s.people.person_count == 0) {
      show_empty_database_notice(s);
      return false;
    }
  }
  return true;
}

bool check_run_ready(State& s) {
  if (!ensure_database_loaded(s)) return false;
  if (s.settings.selected_person == 0) {
    redraw_menu_choice(s);
    show_select_first_notice(s);
    return false;
  }
  return true;
}

void show_empty_database_notice(State& s) {
  show_notice(s, "Data Base empty, use ", "MAINTENANCE", " to create ... ");
}

void show_select_first_notice(State& s) {
  show_notice(s, "Use ", "SELECT", " option before RUN ... ");
}

PersonRecord read_person_record(State& s, long n) {
  return PersonRecord{s.individuals_file.read(n)};
}

}  // namespace lin
