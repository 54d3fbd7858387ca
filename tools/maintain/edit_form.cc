#include "maintain/edit_form.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/graphemes.h"
#include "console/keys.h"
#include "console/screen_writing.h"
#include "console/text.h"
#include "db/person_record.h"
#include "family/name_shortening.h"
#include "gedcom/place_text.h"
#include "maintain/edit_operations.h"
#include "maintain/event_date.h"
#include "maintain/events_screen.h"
#include "maintain/form_person.h"
#include "maintain/message_text.h"
#include "maintain/name_find.h"
#include "maintain/place_browser.h"
#include "maintain/screen_family.h"
#include "maintain/screen_menu.h"
#include "maintain/screen_rows.h"
#include "maintain/store_saves.h"
#include "maintain/text_field.h"
#include "report/report_line.h"
#include "select/field_editor.h"
#include "state.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "text/transliterate.h"

namespace lin {
namespace {

enum class Kind { kName, kNamePart, kSex, kDate, kPlace, kPerson };

// The fields of both forms in the order the cursor visits them: the record's
// one name field, or over the family store the name's parts.
enum Field {
  kName,
  kGiven,
  kSurname,
  kPrefix,
  kSuffix,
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
  int row;  // 0: not a field of the form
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
    {"", 0, 0, Kind::kNamePart, ""},
    {"", 0, 0, Kind::kNamePart, ""},
    {"", 0, 0, Kind::kNamePart, ""},
    {"", 0, 0, Kind::kNamePart, ""},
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

// Over the family store: names and places as wide as the screen allows, in
// any script, the record form the charts will get shown beneath.
constexpr int kWide = 60;
constexpr std::string_view kWidePlaceHint =
    "A place in full, in any script; the charts get it as shown below";
constexpr std::array<FieldLayout, kFieldCount> kStoreFields = {{
    {"", 0, 0, Kind::kName, ""},
    {"Given names:", 8, kWide, Kind::kNamePart,
     "The given names, in any script, as the individual wrote them"},
    {"Surname:", 9, kWide, Kind::kNamePart, "The surname, in any script"},
    {"Prefix:", 10, kWide, Kind::kNamePart,
     "A title before the name: Dr., Sir, Rev."},
    {"Suffix:", 11, kWide, Kind::kNamePart,
     "What follows the name: Jr., Sr., III"},
    {"Sex:", 12, 1, Kind::kSex,
     "M for male, F for female, blank when not "
     "known"},
    {"Born:", 13, 30, Kind::kDate, kDateHint},
    {"Birth place:", 14, kWide, Kind::kPlace, kWidePlaceHint},
    {"Died:", 15, 30, Kind::kDate, kDateHint},
    {"Death place:", 16, kWide, Kind::kPlace, kWidePlaceHint},
    {"Father:", 17, kNameFieldWidth, Kind::kPerson, kPersonHint},
    {"Mother:", 18, kNameFieldWidth, Kind::kPerson, kPersonHint},
    {"Spouse:", 19, kNameFieldWidth, Kind::kPerson, kPersonHint},
    {"Married:", 20, 16, Kind::kDate, kDateHint},
    {"Marriage place:", 21, kPlaceRecordLength, Kind::kPlace, kPlaceHint},
}};
// The record form of the field being edited, over the store.
constexpr int kChartsRow = 22;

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

// The individual in the family store behind the form: the store open, the
// person as read (id 0 for a new one) and what the view's record held, so
// that fields left as shown keep what each side had.
struct StoreSide {
  std::unique_ptr<Store> store;
  FormPerson person;
  PersonEdit view;
};

struct Form {
  FormPurpose purpose = FormPurpose::kAdd;
  int n = 0;
  FamilyDatabase db;
  Values values;
  Values initial;
  std::array<bool, kFieldCount> open{};
  // With a family store: the identifier of record n's individual, shown
  // beside the number ("" without a store, or for a new individual).
  std::string identifier;
  std::optional<StoreSide> side;  // over the family store

  const std::array<FieldLayout, kFieldCount>& fields() const {
    return side ? kStoreFields : kFields;
  }
  // Whether FIELD is edited as text in any script.
  bool wide(int field) const {
    const Kind kind = fields()[field].kind;
    return side && (kind == Kind::kNamePart ||
                    (kind == Kind::kPlace && field != kMarriagePlace) ||
                    (kind == Kind::kDate && field != kMarried));
  }
};

void follow_identifier(Form& f) {
  f.identifier = f.n > 0 ? identifier_in(f.db, f.n) : "";
}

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

// The form's first values: the record's, and over the store the name's
// parts, the sex, the birth and the death as the store holds them.
Values form_values(const Form& f) {
  Values v = first_values(f.db, f.purpose, f.n);
  if (!f.side) return v;
  const FormPerson& p = f.side->person;
  v.text[kName].clear();
  v.text[kGiven] = p.given;
  v.text[kSurname] = p.surname;
  v.text[kPrefix] = p.prefix;
  v.text[kSuffix] = p.suffix;
  v.text[kSex] = p.sex;
  v.text[kBorn] = p.birth_date;
  v.text[kDied] = p.death_date;
  v.text[kBirthPlace] = p.birth_place;
  v.text[kDeathPlace] = p.death_place;
  v.number[kBirthPlace] = v.number[kDeathPlace] = 0;
  return v;
}

// The words of a name's part as the record holds them: code page 437, no
// blank or comma within a word.
std::vector<std::string> record_words(const std::string& part) {
  std::string text = transliterate(part).text;
  std::replace(text.begin(), text.end(), ',', ' ');
  std::vector<std::string> words;
  std::string word;
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  return words;
}

// The name the record gets from the parts: romanised and shortened by the
// importer's rule.
std::string record_name(const Values& v) {
  FullName name;
  std::string surname;
  for (const std::string& w : record_words(v.text[kSurname])) {
    surname += (surname.empty() ? "" : " ") + w;
  }
  name.surname = surname;
  name.title = record_words(v.text[kPrefix]);
  name.given = record_words(v.text[kGiven]);
  name.suffix = record_words(v.text[kSuffix]);
  return shortened_name(name);
}

// TEXT (UTF-8) at ROW, COLUMN in WIDTH columns, cut at a grapheme.
void put_wide(Screen& screen, int row, int column, std::string_view text,
              int width) {
  screen.move_cursor(row, column);
  int used = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const Grapheme g = next_grapheme(text, pos);
    if (used + g.columns > width) break;
    screen.put_utf8(text.substr(pos, g.end - pos));
    used += g.columns;
    pos = g.end;
  }
  if (used < width) screen.put_text(std::string(width - used, ' '));
}

std::string field_note(const Form& f, int field) {
  const int number = f.values.number[field];
  if (f.wide(field)) return "";
  switch (f.fields()[field].kind) {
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
  const std::string identifier =
      f.identifier.empty() ? "" : " (" + f.identifier + ")";
  switch (f.purpose) {
    case FormPurpose::kAdd:
      return "new";
    case FormPurpose::kChange:
      return three_digits(f.n) + identifier;
    case FormPurpose::kMarriage:
      return "new, after the records of " + three_digits(f.n) + identifier;
  }
  return "";
}

void draw_legend(State& s, const Form& f) {
  blank_rows(s.screen, 25, 25);
  // Over the store F3 opens the individual's other events; a text field
  // clears with its own keys.
  const bool events = f.side && f.side->person.id != 0;
  write_at(s.screen, 25, 2,
           std::string("[\x18] - Up  ") + "[\x19] - Down  " +
               "[Enter] - Next  " +
               (events ? "[F3] - Events  " : "[Del] - Clear  ") +
               "[F2] - Save  " + "[Esc] - Quit");
}

// Over the store, beneath the fields: what the charts get of the field
// FIELD, by the rules the view is built by (a place keeps its first parts
// that fit, a name is shortened by the importer's rule), and of the name.
void draw_charts_rows(State& s, const Form& f, int field) {
  if (!f.side) return;
  write_at(s.screen, kChartsRow, kLabelColumn, "In the charts:");
  if (field >= 0 && f.wide(field)) {
    const std::string& text = f.values.text[field];
    const std::string whole = transliterate(text).text;
    std::string shown = whole;
    if (f.fields()[field].kind == Kind::kPlace) {
      shown = place_text(text).text;
      if (shown != whole) shown += "  shortened";
    } else if (f.fields()[field].kind == Kind::kDate) {
      shown.clear();
    }
    write_at(s.screen, kChartsRow, kValueColumn, pad_or_cut(shown, 60));
  }
  write_at(
      s.screen, kChartsRow + 1, kLabelColumn,
      pad_or_cut("Name:", kValueColumn - kLabelColumn) + record_name(f.values));
}

// The whole form with FIELD's label highlighted (none for -1).
void draw_form(State& s, const Form& f, int field) {
  draw_heading(s, heading_keyword(f), heading_text(f),
               field >= 0 ? f.fields()[field].hint : "");
  // Column 80 too, where a browser's box stood; row 24 stops at column 79.
  blank_whole_rows(s.screen, 6, 23);
  blank_rows(s.screen, 24, 24);
  draw_record_row(s, record_text(f));
  for (int i = 0; i < kFieldCount; ++i) {
    const FieldLayout& layout = f.fields()[i];
    if (layout.row == 0) continue;
    s.screen.move_cursor(layout.row, kLabelColumn);
    if (i == field) s.screen.set_colours(0, 7);
    s.screen.put_text(layout.label);
    s.screen.set_colours(7, 0);
    if (f.wide(i)) {
      put_wide(s.screen, layout.row, kValueColumn, f.values.text[i],
               layout.width);
      continue;
    }
    write_at(s.screen, layout.row, kValueColumn,
             pad_or_cut(f.values.text[i], layout.width));
    write_at(s.screen, layout.row, kNoteColumn, field_note(f, i));
  }
  draw_charts_rows(s, f, field);
  draw_legend(s, f);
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
  if (f.wide(field)) {
    // Kept as typed for the store; read for the record only at the save.
    if (f.fields()[field].kind == Kind::kDate) {
      const TypedDate date = read_typed_date(text);
      if (!date.ok) {
        show_message(s, "Not a date: " + text + " (" + date.reason + ")");
        return false;
      }
    }
    value = trim_blanks(text);
    f.values.number[field] = 0;
    return true;
  }
  switch (f.fields()[field].kind) {
    case Kind::kName:
    case Kind::kNamePart:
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

// Over the store, a date field's text for the record: as the record held
// it while the field shows what the store held.
std::string view_date(const Form& f, Field field,
                      const std::optional<std::string>& held) {
  if (f.values.text[field] == f.initial.text[field]) return held.value_or("");
  return f.values.text[field];
}

// Over the store, a place field's record form, matched to the places
// recorded; as the record held it while the field is as it was.
PlaceEntry view_place(const Form& f, Field field,
                      const std::optional<PlaceEntry>& held) {
  if (f.values.text[field] == f.initial.text[field] && held) return *held;
  const std::string text = place_text(f.values.text[field]).text;
  const std::string shown = trim_trailing_blanks(text);
  return PlaceEntry{shown.empty() ? 0 : place_with_text(f.db, shown), shown};
}

PersonEdit person_edit(const Form& f) {
  const Values& v = f.values;
  PersonEdit e;
  if (f.side) {
    const PersonEdit& held = f.side->view;
    e.name = record_name(v);
    e.sex = v.text[kSex].empty() ? ' ' : v.text[kSex][0];
    e.birth_date = view_date(f, kBorn, held.birth_date);
    e.birth_place = view_place(f, kBirthPlace, held.birth_place);
    e.death_date = view_date(f, kDied, held.death_date);
    e.death_place = view_place(f, kDeathPlace, held.death_place);
    e.father = v.number[kFather];
    e.mother = v.number[kMother];
    e.spouse = v.number[kSpouse];
    e.marriage_date = v.text[kMarried];
    e.marriage_place = place_entry(f, kMarriagePlace);
    return e;
  }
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

ChangeResult save_view(const Form& f, const EditOptions& options) {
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

// Over the store, a date field's date for the store: as the store held it
// while the field shows it.
EventDate store_date(const Form& f, Field field, const std::string& held) {
  if (f.values.text[field] == f.initial.text[field]) {
    EventDate kept;
    kept.ok = true;
    kept.date = held;
    return kept;
  }
  return read_event_date(f.values.text[field]);
}

// Whether the fields the store keeps in full differ from what it holds.
bool store_fields_changed(const Form& f) {
  for (Field field : {kGiven, kSurname, kPrefix, kSuffix, kSex, kBorn,
                      kBirthPlace, kDied, kDeathPlace}) {
    if (f.values.text[field] != f.initial.text[field]) return true;
  }
  return false;
}

// The save over the store: the record saved through the editing
// operations, whose one store transaction also takes what the form holds
// in full into the individual saved, before the view is built again.
ChangeResult save(Form& f, EditOptions options) {
  if (!f.side) return save_view(f, options);
  StoreSide& side = *f.side;
  const Values& v = f.values;
  FormPersonInput in;
  in.given = v.text[kGiven];
  in.surname = v.text[kSurname];
  in.prefix = v.text[kPrefix];
  in.suffix = v.text[kSuffix];
  in.sex = v.text[kSex];
  in.birth = store_date(f, kBorn, side.person.birth_date);
  in.death = store_date(f, kDied, side.person.death_date);
  in.birth_place = v.text[kBirthPlace];
  in.death_place = v.text[kDeathPlace];
  RecordId saved = side.person.id;
  if (store_fields_changed(f)) {
    options.in_store = [&](Transaction& tx, RecordId id) {
      // A new individual is the one the record's save has just made.
      FormPerson seen = side.person;
      if (seen.id != id) seen = read_form_person(tx.store(), id);
      write_form_person(tx, seen, in);
      saved = id;
    };
  }
  ChangeResult r = save_view(f, options);
  if (r.outcome == EditOutcome::kDone && saved != 0) {
    side.person = read_form_person(*side.store, saved);
  }
  return r;
}

// The people and places an ADD form names, found again in NOW after
// another program changed the database: a person or place no longer found
// is cleared, the typed text of a place kept as a new one's.
void follow_changes(Form& f, FamilyDatabase now) {
  for (int i = 0; i < kFieldCount; ++i) {
    int& number = f.values.number[i];
    if (number <= 0) continue;
    if (f.fields()[i].kind == Kind::kPerson) {
      number = find_again(f.db, now, number);
      f.values.text[i] = individual_name(now, number);
    } else if (f.fields()[i].kind == Kind::kPlace && !f.wide(i)) {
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
// form goes on, -1 when it ends without one (unsaved, or saved into a
// family store whose view, around its root, leaves the individual out).
int try_save(State& s, Form& f) {
  blank_rows(s.screen, 25, 25);
  if (!ask_no_yes(s, "Go on Editing", save_description(f))) return 0;
  EditOptions options;
  for (;;) {
    ChangeResult r;
    try {
      r = save(f, options);
    } catch (const StoreError& error) {
      // The store refused: nothing was saved in either place.
      r.outcome = error.fault() == StoreFault::kStale ? EditOutcome::kStale
                                                      : EditOutcome::kFailed;
      r.message = error.what();
      r.person = f.n;
    }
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
        if (r.person == 0) {
          blank_rows(s.screen, 25, 25);
          show_message(s, as_sentence(r.message));
          return -1;
        }
        f.purpose = FormPurpose::kChange;
        f.n = r.person;
        follow_identifier(f);
        if (f.side) f.side->view = person_form(f.db, f.n);
        f.initial = f.values = form_values(f);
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
        (r.asks_check ? options.despite_check : options.yes) = true;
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
        follow_identifier(f);
        if (f.side) {
          try {
            f.side->person =
                read_form_person(*f.side->store, f.side->person.id);
          } catch (const StoreError& error) {
            show_message(s, error.what());
            return -1;
          }
          f.side->view = person_form(f.db, f.n);
        }
        f.initial = f.values = form_values(f);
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

std::size_t room(const FieldLayout& layout, const std::string& text) {
  return static_cast<std::size_t>(layout.width) -
         std::min<std::size_t>(layout.width, text.size());
}

// A field over the store, edited as text in any script; F3 ends it too
// when the individual is in the store.
FieldEntry edit_wide(State& s, const Form& f, int field,
                     const std::string& text) {
  const FieldLayout& layout = f.fields()[field];
  TextFieldPlace place;
  place.row = layout.row;
  place.column = kValueColumn;
  place.width = layout.width;
  place.f3_ends = f.side->person.id != 0;
  const TextEntry entry = edit_text_field(s.screen, s.platform, place, text);
  return FieldEntry{entry.text, entry.key};
}

// The store behind the form, when the folder has one that holds the
// individual (for ADD: one whose view the records are); otherwise the form
// edits the records alone, as it always has.
std::optional<StoreSide> store_side(State& s, const Form& f) {
  if (f.purpose == FormPurpose::kMarriage) return std::nullopt;
  if (!folder_has_store()) return std::nullopt;
  const std::string path = store_path("");
  try {
    StoreOptions options;
    options.create = false;
    StoreSide side;
    side.store = std::make_unique<Store>(path, options);
    if (f.purpose == FormPurpose::kChange) {
      const RecordId id = person_of_view_record(*side.store, f.n);
      if (id == 0) return std::nullopt;
      side.person = read_form_person(*side.store, id);
      side.view = person_form(f.db, f.n);
    }
    return side;
  } catch (const StoreError& error) {
    show_message(s, error.what());
    return std::nullopt;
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
  Form f;
  f.purpose = purpose;
  f.n = n;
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
  f.side = store_side(s, f);
  // The store open for the form already knows the identifier: no second
  // connection for it.
  if (f.side) {
    f.identifier = f.side->person.xref;
  } else if (purpose != FormPurpose::kAdd) {
    follow_identifier(f);
  }
  f.initial = f.values = form_values(f);
  for (int i = 0; i < kFieldCount; ++i) {
    f.open[i] = f.fields()[i].row > 0 &&
                (purpose != FormPurpose::kMarriage || i >= kSpouse);
  }
  int field = next_open(f, -1, +1);
  const int last = next_open(f, kFieldCount, -1);

  // A text typed into FIELD that was not taken: the field reopens with it.
  std::optional<std::string> pending;
  for (;;) {
    draw_form(s, f, field);
    const FieldLayout& layout = f.fields()[field];
    const std::string text = pending.value_or(f.values.text[field]);
    pending.reset();
    const FieldPlace place{.row = layout.row,
                           .column = kValueColumn,
                           .width = layout.width,
                           .room = room(layout, text),
                           .form_keys = true};
    const FieldEntry entry = f.wide(field) ? edit_wide(s, f, field, text)
                                           : edit_field(s, place, text);
    if (entry.key == kF3) {
      // The individual's other events, then the form as it was left.
      pending = entry.text;
      try {
        events_screen(s, *f.side->store, f.side->person.id);
        // The events' saves moved the record on; none of the form's fields
        // is theirs.
        f.side->person.revision =
            read_form_person(*f.side->store, f.side->person.id).revision;
      } catch (const StoreError& error) {
        show_message(s, error.what());
      }
      continue;
    }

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
    const bool nameless =
        f.side ? trim_blanks(f.values.text[kGiven] + f.values.text[kSurname])
                     .empty()
               : trim_blanks(f.values.text[kName]).empty();
    if (f.purpose != FormPurpose::kMarriage && nameless) {
      show_message(s, "The individual needs a name");
      field = f.side ? kGiven : kName;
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
