#include "db/database.h"

#include <string>

#include "console/text.h"
#include "db/database_commit.h"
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

// The name cut before its first run of three blanks, which also removes the
// trailing blanks (the field's end counts as blanks). Zero bytes (the fill
// of a short last record) count as blanks.
std::string short_name(std::string_view name_field) {
  std::size_t blanks = 0;  // in a row, up to I
  std::size_t i = 0;
  for (; i < name_field.size() && blanks < 3; ++i) {
    blanks = name_field[i] == ' ' || name_field[i] == '\0' ? blanks + 1 : 0;
  }
  return zero_bytes_as_blanks(std::string(name_field.substr(0, i - blanks)));
}

// A stored relative that is no loaded individual reads as none, so no table
// is ever indexed out of range.
int relative_or_none(int n, int person_count) {
  return n >= 1 && n <= person_count ? n : 0;
}

}  // namespace

void load_database(State& s) {
  redraw_menu_choice(s);
  PersonTables& t = s.people;
  // Never a pair that a save left half replaced, nor one that a save in
  // another program replaced between the two opens.
  const std::string& base = s.settings.base_name;
  RecoveredSave recovered;
  for (int attempt = 0; attempt < 100; ++attempt) {
    RecoveredSave r = recover_interrupted_save(base);
    if (r.what != SaveRecovery::kNothing) recovered = r;
    s.individuals_file.close();
    s.individuals_file.open(base + ".DB1", kPersonRecordLength);
    s.place_file.close();
    s.place_file.open(base + ".DB2", kPlaceRecordLength);
    if (s.individuals_file.still_named() && s.place_file.still_named() &&
        !save_unfinished(base)) {
      break;
    }
  }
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
