#include "maintain/edit_form.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "console/screen_writing.h"
#include "console/text.h"
#include "db/person_record.h"
#include "maintain/edit_operations.h"
#include "maintain/message_text.h"
#include "maintain/name_find.h"
#include "maintain/place_browser.h"
#include "maintain/screen_family.h"
#include "maintain/screen_menu.h"
#include "maintain/screen_rows.h"
#include "report/report_line.h"
#include "select/field_editor.h"
#include "state.h"

namespace lin {
namespace {

enum class Kind { kName, kSex, kDate, kPlace, kPerson };

enum Field {
  kName,
  kSex,
  kBorn,
  kBirthPlace,
  kDied,
  kDeathPlace,
  kFather,
  kMother,
  kSpouse,
  kMarried,
  kMarriagePlace,
  kFieldCount,
};

struct FieldLayout {
  std::string_view label;
  int row;
  int width;
  Kind kind;
  std::string_view hint;
};

constexpr std::string_view kDateHint =
    "A date: 12 MAR 1890, 12.3.1890, Mar 1890, 1890, abt 1890, bef 1890, "
    "1880-1890";
constexpr std::string_view kPlaceHint =
    "A place: typed as text, matched to the places already recorded";
constexpr std::string_view kPersonHint =
    "A name or a part of one to look up, or a record number; Del clears it";

constexpr std::array<FieldLayout, kFieldCount> kFields = {{
    {"Name:", 9, kNameFieldWidth, Kind::kName,
     "The name as Surname, Given: at most 26 "
     "characters"},
    {"Sex:", 10, 1, Kind::kSex,
     "M for male, F for female, blank when not "
     "known"},
    {"Born:", 11, 16, Kind::kDate, kDateHint},
    {"Birth place:", 12, kPlaceRecordLength, Kind::kPlace, kPlaceHint},
    {"Died:", 13, 16, Kind::kDate, kDateHint},
    {"Death place:", 14, kPlaceRecordLength, Kind::kPlace, kPlaceHint},
    {"Father:", 15, kNameFieldWidth, Kind::kPerson, kPersonHint},
    {"Mother:", 16, kNameFieldWidth, Kind::kPerson, kPersonHint},
    {"Spouse:", 17, kNameFieldWidth, Kind::kPerson, kPersonHint},
    {"Married:", 18, 16, Kind::kDate, kDateHint},
    {"Marriage place:", 19, kPlaceRecordLength, Kind::kPlace, kPlaceHint},
}};

constexpr int kRecordRow = 7;
constexpr int kLabelColumn = 3;
constexpr int kValueColumn = 20;
constexpr int kNoteColumn = 48;
constexpr int kQuestionRow = 21;
constexpr int kSavedRow = 22;

// The values of the fields as shown, with the record or place number behind
// a person or place field (0: none, or for a place a new text).
struct Values {
  std::array<std::string, kFieldCount> text;
  std::array<int, kFieldCount> number{};
  bool operator==(const Values&) const = default;
};

struct Form {
  FormPurpose purpose;
  int n;
  FamilyDatabase db;
  Values values;
  Values initial;
  std::array<bool, kFieldCount> open{};
};

void set_place(Values& v, const FamilyDatabase& db, Field field,
               const std::optional<PlaceEntry>& place) {
  if (!place) return;
  v.number[field] = place->number;
  v.text[field] =
      place->number > 0 ? place_name(db, place->number) : place->text;
}

void set_person(Values& v, const FamilyDatabase& db, Field field,
                const std::optional<int>& n) {
  v.number[field] = n.value_or(0);
  v.text[field] = individual_name(db, n.value_or(0));
}

// What the form shows first: nothing for a new individual, record N's
// fields otherwise (without its marriage for a further one).
Values first_values(const FamilyDatabase& db, FormPurpose purpose, int n) {
  Values v;
  if (purpose == FormPurpose::kAdd) return v;
  const PersonEdit e = person_form(db, n);
  v.text[kName] = e.name.value_or("");
  v.text[kSex] = e.sex && *e.sex != ' ' ? std::string(1, *e.sex) : "";
  v.text[kBorn] = e.birth_date.value_or("");
  v.text[kDied] = e.death_date.value_or("");
  set_place(v, db, kBirthPlace, e.birth_place);
  set_place(v, db, kDeathPlace, e.death_place);
  set_person(v, db, kFather, e.father);
  set_person(v, db, kMother, e.mother);
  if (purpose == FormPurpose::kChange) {
    set_person(v, db, kSpouse, e.spouse);
    v.text[kMarried] = e.marriage_date.value_or("");
    set_place(v, db, kMarriagePlace, e.marriage_place);
  }
  return v;
}

std::string field_note(const Form& f, int field) {
  const int number = f.values.number[field];
  switch (kFields[field].kind) {
    case Kind::kPerson:
      return number > 0 ? "No. " + three_digits(number) : "";
    case Kind::kPlace:
      if (number > 0) return "Place " + three_digits(number);
      return f.values.text[field].empty() ? "" : "a new place";
    default:
      return "";
  }
}

std::string heading_text(const Form& f) {
  switch (f.purpose) {
    case FormPurpose::kAdd:
      return "  a New Individual";
    case FormPurpose::kChange:
      return "  Individual " + three_digits(f.n) + " " +
             individual_name(f.db, f.n);
    case FormPurpose::kMarriage:
      return "  a Further Marriage of " + three_digits(f.n) + " " +
             individual_name(f.db, f.n);
  }
  return "";
}

std::string_view heading_keyword(const Form& f) {
  switch (f.purpose) {
    case FormPurpose::kAdd:
      return "ADD";
    case FormPurpose::kChange:
      return "CHANGE";
    case FormPurpose::kMarriage:
      return "MARRIAGE";
  }
  return "";
}

void draw_record_row(State& s, const std::string& record) {
  write_at(s.screen, kRecordRow, kLabelColumn,
           pad_or_cut("Record:", kValueColumn - 3));
  write_at(s.screen, kRecordRow, kValueColumn, pad_or_cut(record, 40));
}

std::string record_text(const Form& f) {
  switch (f.purpose) {
    case FormPurpose::kAdd:
      return "new";
    case FormPurpose::kChange:
      return three_digits(f.n);
    case FormPurpose::kMarriage:
      return "new, after the records of " + three_digits(f.n);
  }
  return "";
}

void draw_legend(State& s) {
  blank_rows(s.screen, 25, 25);
  write_at(s.screen, 25, 2,
           std::string("[\x18] - Up  ") + "[\x19] - Down  " +
               "[Enter] - Next  " + "[Del] - Clear  " + "[F2] - Save  " +
               "[Esc] - Quit");
}

// The whole form with FIELD's label highlighted (none for -1).
void draw_form(State& s, const Form& f, int field) {
  draw_heading(s, heading_keyword(f), heading_text(f),
               field >= 0 ? kFields[field].hint : "");
  // Column 80 too, where a browser's box stood; row 24 stops at column 79.
  blank_whole_rows(s.screen, 6, 23);
  blank_rows(s.screen, 24, 24);
  draw_record_row(s, record_text(f));
  for (int i = 0; i < kFieldCount; ++i) {
    const FieldLayout& layout = kFields[i];
    s.screen.move_cursor(layout.row, kLabelColumn);
    if (i == field) s.screen.set_colours(0, 7);
    s.screen.put_text(layout.label);
    s.screen.set_colours(7, 0);
    write_at(s.screen, layout.row, kValueColumn,
             pad_or_cut(f.values.text[i], layout.width));
    write_at(s.screen, layout.row, kNoteColumn, field_note(f, i));
  }
  draw_legend(s);
}

// A place field left with TEXT: an existing place, a new one, or none. False
// when the user left the place browser with Esc; the field is then as it was.
bool resolve_place(State& s, Form& f, int field, const std::string& text) {
  int number = 0;
  std::string shown = text;
  const std::vector<int> candidates =
      text.empty() ? std::vector<int>{} : matching_places(f.db, text);
  for (int place : candidates) {
    if (place_name(f.db, place) == text) number = place;
  }
  if (number == 0 && !candidates.empty()) {
    const PlaceChoice choice = browse_places(s, f.db, candidates, text);
    if (!choice.chosen) return false;
    number = choice.place;
    if (number > 0) shown = place_name(f.db, number);
  }
  f.values.number[field] = number;
  f.values.text[field] = shown;
  return true;
}

// A father, mother or spouse field left with TEXT. False when nobody was
// chosen.
bool resolve_person(State& s, Form& f, int field, const std::string& text) {
  if (text.empty()) {
    f.values.number[field] = 0;
    f.values.text[field].clear();
    return true;
  }
  const long typed = rounded_value(text);
  const long count = static_cast<long>(f.db.people.size());
  int chosen = 0;
  if (typed >= 1) {
    if (typed > count) {
      show_message(s, "No record " + text + " in the Data Base");
      return false;
    }
    chosen = static_cast<int>(typed);
  } else {
    // The browser's box takes rows 8-13 whole, its legend and the notice
    // row 25.
    blank_whole_rows(s.screen, 8, 13);
    blank_rows(s.screen, 25, 25);
    chosen = find_by_name(s, text);
    if (chosen == 0) return false;
  }
  f.values.number[field] = chosen;
  f.values.text[field] = individual_name(f.db, chosen);
  return true;
}

// Checks and takes the text FIELD was left with. False, after a notice where
// one is due, when the field stays open.
bool leave_field(State& s, Form& f, int field, const std::string& text) {
  std::string& value = f.values.text[field];
  // What the record holds stands, even a date the reader would not take.
  if (text == value) return true;
  switch (kFields[field].kind) {
    case Kind::kName:
      value = text;
      return true;
    case Kind::kSex: {
      const std::string sex = to_ascii_upper(trim_blanks(text));
      if (sex.empty() || sex == "M" || sex == "F") {
        value = sex;
        return true;
      }
      show_message(s, "The sex is M, F or blank, not " + text);
      return false;
    }
    case Kind::kDate: {
      const TypedDate date = read_typed_date(text);
      if (!date.ok) {
        show_message(s, "Not a date: " + text + " (" + date.reason + ")");
        return false;
      }
      value = trim_blanks(date.stored);
      return true;
    }
    case Kind::kPlace:
      return resolve_place(s, f, field, text);
    case Kind::kPerson:
      return resolve_person(s, f, field, text);
  }
  return true;
}

PlaceEntry place_entry(const Form& f, int field) {
  if (f.values.number[field] > 0) return PlaceEntry{f.values.number[field], ""};
  return PlaceEntry{0, f.values.text[field]};
}

PersonEdit person_edit(const Form& f) {
  const Values& v = f.values;
  PersonEdit e;
  if (f.purpose != FormPurpose::kMarriage) {
    e.name = v.text[kName];
    e.sex = v.text[kSex].empty() ? ' ' : v.text[kSex][0];
    e.birth_date = v.text[kBorn];
    e.birth_place = place_entry(f, kBirthPlace);
    e.death_date = v.text[kDied];
    e.death_place = place_entry(f, kDeathPlace);
    e.father = v.number[kFather];
    e.mother = v.number[kMother];
  }
  e.spouse = v.number[kSpouse];
  e.marriage_date = v.text[kMarried];
  e.marriage_place = place_entry(f, kMarriagePlace);
  return e;
}

ChangeResult save(const Form& f, const EditOptions& options) {
  const PersonEdit e = person_edit(f);
  switch (f.purpose) {
    case FormPurpose::kAdd:
      return add_person(e, options, &f.db);
    case FormPurpose::kChange:
      return change_person(f.n, e, options, &f.db);
    case FormPurpose::kMarriage:
      return marry_person(f.n, e, options, &f.db);
  }
  return {};
}

// The people and places an ADD form names, found again in NOW after
// another program changed the database: a person or place no longer found
// is cleared, the typed text of a place kept as a new one's.
void follow_changes(Form& f, FamilyDatabase now) {
  for (int i = 0; i < kFieldCount; ++i) {
    int& number = f.values.number[i];
    if (number <= 0) continue;
    if (kFields[i].kind == Kind::kPerson) {
      number = find_again(f.db, now, number);
      f.values.text[i] = individual_name(now, number);
    } else if (kFields[i].kind == Kind::kPlace) {
      number = place_with_text(now, f.values.text[i]);
    }
  }
  f.db = std::move(now);
}

std::string_view save_description(const Form& f) {
  switch (f.purpose) {
    case FormPurpose::kAdd:
      return "Save the New Individual";
    case FormPurpose::kChange:
      return "Save the Changes";
    case FormPurpose::kMarriage:
      return "Save the Further Marriage";
  }
  return "";
}

// The save question and the save. The individual's new number, 0 when the
// form goes on, -1 when it ends unsaved.
int try_save(State& s, Form& f) {
  blank_rows(s.screen, 25, 25);
  if (!ask_no_yes(s, "Go on Editing", save_description(f))) return 0;
  EditOptions options;
  for (;;) {
    ChangeResult r = save(f, options);
    switch (r.outcome) {
      case EditOutcome::kDone: {
        // The record as saved, under its new number, from the database as
        // the save wrote it (unchanged when nothing was to change).
        if (r.after) {
          f.db = std::move(*r.after);
        } else if (r.saved) {
          FamilyRead now = read_current_family();
          if (!now.ok) {
            show_message(s, "Saved, but " + now.message);
            return r.person;
          }
          f.db = std::move(now.db);
        }
        f.purpose = FormPurpose::kChange;
        f.n = r.person;
        f.values = first_values(f.db, f.purpose, f.n);
        draw_form(s, f, -1);
        blank_rows(s.screen, 3, 4);
        blank_rows(s.screen, 25, 25);
        write_lines(s, kSavedRow, kSavedRow + 1, r.message);
        s.screen.move_cursor(25, 1);
        show_notice(s, "Saved as individual ", three_digits(r.person), " ... ");
        if (!r.warning.empty()) show_message(s, "Saved, but " + r.warning);
        return r.person;
      }
      case EditOutcome::kAsk: {
        write_lines(s, kQuestionRow, kQuestionRow + 1, r.message);
        const bool yes = ask_no_yes(s, "Go on Editing", "Yes, and Save");
        blank_rows(s.screen, kQuestionRow, kQuestionRow + 1);
        if (!yes) return 0;
        options.yes = true;
        break;
      }
      case EditOutcome::kStale: {
        // Never written blind: the form shows the database as it now is.
        blank_rows(s.screen, 25, 25);
        show_message(s, as_sentence(r.message));
        // The browser of the person fields numbers people as the files do:
        // the model and the tables are read again, together.
        FamilyRead now = read_screen_family(s);
        if (!now.ok) {
          show_message(s, now.message);
          return -1;
        }
        if (f.purpose == FormPurpose::kAdd) {
          follow_changes(f, std::move(now.db));
          f.initial = Values{};
          return 0;
        }
        if (r.person == 0) return -1;
        f.n = r.person;
        f.db = std::move(now.db);
        f.initial = f.values = first_values(f.db, f.purpose, f.n);
        return 0;
      }
      case EditOutcome::kRefused:
      case EditOutcome::kFailed:
        blank_rows(s.screen, 25, 25);
        show_message(s, r.message);
        return 0;
    }
  }
}

int next_open(const Form& f, int field, int step) {
  for (int i = field + step; i >= 0 && i < kFieldCount; i += step) {
    if (f.open[i]) return i;
  }
  return field;
}

}  // namespace

int run_edit_form(State& s, FormPurpose purpose, int n,
                  const FamilyDatabase* seen) {
  Form f{purpose, n, {}, {}, {}, {}};
  if (seen != nullptr) {
    f.db = *seen;
  } else {
    FamilyRead read = read_current_family();
    // A database that cannot be read is never edited.
    if (!read.ok) {
      show_message(s, read.message);
      blank_below_titles(s);
      return 0;
    }
    f.db = std::move(read.db);
  }
  f.initial = f.values = first_values(f.db, purpose, n);
  for (int i = 0; i < kFieldCount; ++i) {
    f.open[i] = purpose != FormPurpose::kMarriage || i >= kSpouse;
  }
  int field = next_open(f, -1, +1);
  const int last = next_open(f, kFieldCount, -1);

  // A text typed into FIELD that was not taken: the field reopens with it.
  std::optional<std::string> pending;
  for (;;) {
    draw_form(s, f, field);
    const FieldLayout& layout = kFields[field];
    const std::string text = pending.value_or(f.values.text[field]);
    pending.reset();
    const FieldPlace place{
        .row = layout.row,
        .column = kValueColumn,
        .width = layout.width,
        .room = static_cast<std::size_t>(layout.width) -
                std::min<std::size_t>(layout.width, text.size()),
        .form_keys = true};
    const FieldEntry entry = edit_field(s, place, text);

    if (entry.key == kEsc) {
      const bool changed =
          f.values != f.initial || entry.text != f.values.text[field];
      if (!changed || ask_no_yes(s, "Go on Editing",
                                 "Abandon - the Data Base stays as it was")) {
        break;
      }
      pending = entry.text;
      continue;
    }
    if (!leave_field(s, f, field, entry.text)) {
      pending = entry.text;
      continue;
    }
    if (entry.key == kUp) {
      field = next_open(f, field, -1);
      continue;
    }
    const bool save_now =
        entry.key == kF2 || (entry.key == kEnter && field == last);
    if (!save_now) {
      field = next_open(f, field, +1);
      continue;
    }
    if (f.purpose != FormPurpose::kMarriage &&
        trim_blanks(f.values.text[kName]).empty()) {
      show_message(s, "The individual needs a name");
      field = kName;
      continue;
    }
    draw_form(s, f, field);
    const int saved = try_save(s, f);
    if (saved > 0) {
      blank_below_titles(s);
      return saved;
    }
    if (saved < 0) break;
  }
  blank_below_titles(s);
  return 0;
}

}  // namespace lin
