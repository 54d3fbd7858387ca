#include "maintain/edit_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "console/command_line.h"
#include "console/cp437.h"
#include "console/text.h"
#include "console/utf8.h"
#include "maintain/edit_operations.h"
#include "maintain/store_saves.h"
#include "text/combining_marks.h"

namespace lin {

namespace {

constexpr char kProgram[] = "lineacle-edit";

// The options that fill the fields of a form, as given.
struct FieldOptions {
  std::optional<std::string> name, sex, born, born_at, died, died_at, father,
      mother, spouse, married, married_at;
  bool any_person_field() const {
    return name || sex || born || born_at || died || died_at || father ||
           mother;
  }
  bool any() const {
    return any_person_field() || spouse || married || married_at;
  }
};

struct Options {
  std::string command;
  std::vector<std::string> operands;
  FieldOptions fields;
  std::string db;
  bool yes = false;
  bool record = false;
};

struct CommandName {
  const char* name;
  int operands;
};

constexpr CommandName kCommands[] = {
    {"add", 0},    {"change", 1},       {"marry", 1},
    {"delete", 1}, {"rename-place", 2}, {"merge-place", 2},
    {"undo", 0},   {"show", 1},         {"places", -1},
};

Options parse(const std::vector<std::string>& args) {
  Options o;
  ArgumentReader r(args);
  while (r.next()) {
    const std::string& a = r.arg();
    struct FieldOption {
      const char* name;
      std::optional<std::string> FieldOptions::*field;
    };
    static constexpr FieldOption kFields[] = {
        {"--name", &FieldOptions::name},
        {"--sex", &FieldOptions::sex},
        {"--born", &FieldOptions::born},
        {"--born-at", &FieldOptions::born_at},
        {"--died", &FieldOptions::died},
        {"--died-at", &FieldOptions::died_at},
        {"--father", &FieldOptions::father},
        {"--mother", &FieldOptions::mother},
        {"--spouse", &FieldOptions::spouse},
        {"--married", &FieldOptions::married},
        {"--married-at", &FieldOptions::married_at},
    };
    const FieldOption* field = nullptr;
    for (const FieldOption& f : kFields)
      if (r.is(f.name)) field = &f;
    if (field != nullptr) {
      o.fields.*(field->field) = r.value();
    } else if (r.is("--db")) {
      o.db = r.value();
      if (o.db.empty()) throw UsageError{"--db needs a folder"};
    } else if (r.is("--yes")) {
      o.yes = true;
    } else if (r.is("--record")) {
      o.record = true;
    } else if (r.is_option()) {
      throw UsageError{"unknown option " + a};
    } else if (o.command.empty()) {
      o.command = a;
    } else {
      o.operands.push_back(a);
    }
  }
  if (o.command.empty()) throw UsageError{"which command?"};
  const CommandName* command = nullptr;
  for (const CommandName& c : kCommands)
    if (o.command == c.name) command = &c;
  if (command == nullptr) throw UsageError{"unknown command " + o.command};
  const int given = static_cast<int>(o.operands.size());
  if (command->operands >= 0 && given != command->operands) {
    static const char* kCounts[] = {"no", "one", "two"};
    throw UsageError{o.command + " takes " + kCounts[command->operands] +
                     (command->operands == 1 ? " operand" : " operands")};
  }
  if (command->operands < 0 && given > 1)
    throw UsageError{o.command + " takes at most one operand"};
  const bool fields_taken = o.command == "add" || o.command == "change";
  if (o.command == "marry") {
    if (o.fields.any_person_field())
      throw UsageError{"marry takes only --spouse, --married and --married-at"};
  } else if (!fields_taken && o.fields.any()) {
    throw UsageError{o.command + " takes no field options"};
  }
  if (o.record && o.command != "delete")
    throw UsageError{"--record goes with delete"};
  if (o.command == "add" && !o.fields.name)
    throw UsageError{"add needs --name"};
  if (o.command == "rename-place" || o.command == "merge-place") {
    if (!all_digits(o.operands[0]))
      throw UsageError{"a place number is a whole number: " + o.operands[0]};
    if (o.command == "merge-place" && !all_digits(o.operands[1]))
      throw UsageError{"a place number is a whole number: " + o.operands[1]};
  }
  if (o.fields.sex) {
    const std::string& s = *o.fields.sex;
    if (s != "M" && s != "F" && s != "m" && s != "f" && s != "U" && s != "u" &&
        !s.empty())
      throw UsageError{"--sex is M, F or U (unknown)"};
  }
  return o;
}

// A whole number given on the command line; a usage error above what any
// field holds.
int whole_number(const std::string& text) {
  std::size_t start = text.find_first_not_of('0');
  if (start == std::string::npos) return 0;
  if (text.size() - start > 5) throw UsageError{"no such number: " + text};
  return std::stoi(text.substr(start));
}

// Text from the command line, UTF-8, in the database's code page 437.
// Throws a refusal naming WHAT for bytes that are not UTF-8 (Latin-1 from
// a terminal set to it, say) and for a character code page 437 cannot hold.
struct Refused {
  std::string message;
};

std::string from_terminal(const std::string& text, const char* what) {
  bool ascii = true;
  for (unsigned char c : text) ascii = ascii && c < 0x80;
  if (ascii) return text;
  if (!is_valid_utf8(text))
    throw Refused{std::string("refused: the ") + what + " is not UTF-8 text"};
  // A letter typed as its base and a combining mark (as some systems send
  // "é") is the one letter code page 437 may hold.
  std::u32string letters;
  for (std::size_t pos = 0; pos < text.size();) {
    char32_t c = next_utf8(text, &pos);
    char32_t composed = letters.empty() || !is_combining_mark(c)
                            ? 0
                            : compose_mark(letters.back(), c);
    if (composed != 0)
      letters.back() = composed;
    else
      letters += c;
  }
  std::string out;
  for (char32_t c : letters) {
    int byte = c < 0x80 ? static_cast<int>(c) : unicode_to_cp437(c);
    if (byte < 0)
      throw Refused{std::string("refused: the ") + what +
                    " holds a character the database cannot store"};
    out += static_cast<char>(byte);
  }
  return out;
}

// MESSAGE on ERR after the program's name; its further lines (a list of
// candidates) as they are.
void say(std::FILE* err, const std::string& message) {
  std::size_t start = 0;
  for (bool first = true;; first = false) {
    std::size_t end = message.find('\n', start);
    const std::string line = message.substr(start, end - start);
    if (first)
      std::fprintf(err, "%s: %s\n", kProgram, cp437_to_utf8(line).c_str());
    else
      std::fprintf(err, "%s\n", cp437_to_utf8(line).c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// The record named by WHO, or a refusal saying why there is none.
int individual(const FamilyDatabase& db, const std::string& who,
               const char* role) {
  // In a folder with a family store, "I42" or "@I42@" is the individual
  // of that identifier, through the view's record map.
  if (folder_has_store() && looks_like_identifier(who)) {
    std::string problem;
    const int n = view_record_of_identifier(who, &problem);
    if (n == 0) throw Refused{"refused: " + problem};
    return n;
  }
  const std::string text = from_terminal(who, "name");
  PersonLookup found = find_individual(db, text);
  if (found.person != 0) return found.person;
  if (found.candidates.empty()) {
    if (all_digits(text))
      throw Refused{std::string("refused: there is no record ") + text +
                    (*role ? std::string(" for the ") + role : "")};
    throw Refused{"refused: no individual's name contains \"" + text + "\""};
  }
  std::string list = std::to_string(found.candidates.size()) +
                     " individuals match \"" + text + "\"; give one by number:";
  for (int k : found.candidates) {
    const PersonFields& p = db.people[k - 1];
    std::string number = std::to_string(k);
    std::string line = std::string(5 - number.size(), ' ') + number + "  " +
                       individual_name(db, k);
    if (!trim_blanks(p.birth_date).empty() ||
        !trim_blanks(p.death_date).empty()) {
      line.resize(35, ' ');
      line += "b. " + trim_blanks(p.birth_date);
      if (!trim_blanks(p.death_date).empty())
        line += "  d. " + trim_blanks(p.death_date);
    }
    list += "\n" + line;
  }
  throw Refused{"refused: " + list};
}

// A person field: a number or name, or "0" / "" for none.
std::optional<int> person_field(const FamilyDatabase& db,
                                const std::optional<std::string>& given,
                                const char* role) {
  if (!given) return std::nullopt;
  if (given->empty() || (all_digits(*given) && whole_number(*given) == 0))
    return 0;
  return individual(db, *given, role);
}

// A place field: text matched to an existing place, small and capital
// letters alike and blanks around it aside, or a new place. A new text
// given in other capitals by an earlier field of the command (*NEW_TEXTS)
// is that field's place, so that one command makes one place of it.
std::optional<PlaceEntry> place_field(const FamilyDatabase& db,
                                      const std::optional<std::string>& given,
                                      std::vector<std::string>* new_texts) {
  if (!given) return std::nullopt;
  const std::string text = trim_blanks(from_terminal(*given, "place"));
  if (text.empty()) return PlaceEntry{0, ""};
  const std::string lower = to_ascii_lower(text);
  std::vector<int> matches = matching_places(db, text);
  if (!matches.empty() && to_ascii_lower(place_name(db, matches[0])) == lower)
    return PlaceEntry{matches[0], ""};
  for (const std::string& earlier : *new_texts)
    if (to_ascii_lower(earlier) == lower) return PlaceEntry{0, earlier};
  new_texts->push_back(text);
  return PlaceEntry{0, text};
}

PersonEdit form_of(const FamilyDatabase& db, const FieldOptions& f) {
  PersonEdit e;
  if (f.name) e.name = from_terminal(*f.name, "name");
  if (f.sex) {
    const char c = f.sex->empty() ? 'U' : (*f.sex)[0];
    e.sex = c == 'M' || c == 'm' ? 'M' : c == 'F' || c == 'f' ? 'F' : ' ';
  }
  if (f.born) e.birth_date = from_terminal(*f.born, "birth date");
  if (f.died) e.death_date = from_terminal(*f.died, "death date");
  if (f.married) e.marriage_date = from_terminal(*f.married, "marriage date");
  std::vector<std::string> new_places;
  e.birth_place = place_field(db, f.born_at, &new_places);
  e.death_place = place_field(db, f.died_at, &new_places);
  e.marriage_place = place_field(db, f.married_at, &new_places);
  e.father = person_field(db, f.father, "father");
  e.mother = person_field(db, f.mother, "mother");
  e.spouse = person_field(db, f.spouse, "spouse");
  return e;
}

void show(const FamilyDatabase& db, int n, std::FILE* out) {
  const PersonFields& p = db.people[n - 1];
  auto line = [&](const char* label, const std::string& text) {
    std::fprintf(out, "  %-9s %s\n", label, cp437_to_utf8(text).c_str());
  };
  // With a family store, the identifier beside the record number.
  const bool store = folder_has_store();
  auto person = [&](int k) {
    if (k == 0) return std::string();
    std::string id = store ? identifier_of_view_record(k) : "";
    if (!id.empty()) id = "(" + id + ") ";
    return std::to_string(k) + " " + id + individual_name(db, k);
  };
  auto event = [&](const std::string& date, int place) {
    std::string text = trim_blanks(date);
    if (place != 0) {
      if (!text.empty()) text += ", ";
      text += place_name(db, place) + " (place " + std::to_string(place) + ")";
    }
    return text;
  };
  std::fprintf(out, "%s\n", cp437_to_utf8(person(n)).c_str());
  const std::vector<int> records = individual_records(db, n);
  if (records.size() > 1) {
    std::string list;
    for (int r : records)
      list += (list.empty() ? "" : ", ") + std::to_string(r);
    line("records", list + " (marriage " + std::string(1, p.marriage_sequence) +
                        " of " + std::to_string(records.size()) + ")");
  }
  line("sex", p.sex == '1' ? "M" : p.sex == '2' ? "F" : "unknown");
  line("born", event(p.birth_date, p.birth_place));
  line("died", event(p.death_date, p.death_place));
  line("father", person(p.father));
  line("mother", person(p.mother));
  line("spouse", person(p.spouse));
  line("married", event(p.marriage_date, p.marriage_place));
}

// How a run ended: its status, and for a change that was saved its
// message, which must not be lost with standard output.
struct Outcome {
  int status = 0;
  bool saved = false;
  std::string message;
};

Outcome ended(int status) {
  Outcome o;
  o.status = status;
  return o;
}

Outcome report(const ChangeResult& r, std::FILE* out, std::FILE* err) {
  switch (r.outcome) {
    case EditOutcome::kDone: {
      std::fprintf(out, "%s\n", cp437_to_utf8(r.message).c_str());
      if (!r.warning.empty()) say(err, "warning: " + r.warning);
      // The check's lines are UTF-8 already, from the store.
      for (const std::string& rule : r.broken_rules)
        std::fprintf(err, "%s: check: %s\n", kProgram, rule.c_str());
      return {0, r.saved, r.message};
    }
    case EditOutcome::kAsk:
      say(err, r.message + " (give --yes to answer YES)");
      return ended(1);
    case EditOutcome::kRefused:
    case EditOutcome::kFailed:
    case EditOutcome::kStale:
      break;
  }
  say(err, r.message);
  return ended(1);
}

// The database of the current folder, held for the whole of one change;
// the line of an interrupted save it finished goes first.
HeldFamily held_family(std::FILE* err) {
  HeldFamily held = hold_current_family();
  if (held.read.ok && !held.read.db.recovered.empty())
    say(err, held.read.db.recovered);
  return held;
}

// A change in a folder with a family store: the records named are found
// on the view read in the store's transaction that saves the change.
ChangeResult store_change(const Options& o, Durability durability) {
  const std::string& c = o.command;
  // A rule of the check that the change breaks is said, not asked.
  const EditOptions options{
      .yes = o.yes, .despite_check = true, .durability = durability};
  if (c == "undo") return undo_change(nullptr, options);
  const EditKind kind = c == "rename-place" || c == "merge-place"
                            ? EditKind::kPlace
                        : c == "add"    ? EditKind::kAdd
                        : c == "change" ? EditKind::kChange
                        : c == "marry"  ? EditKind::kMarry
                                        : EditKind::kRemove;
  const ViewEdit edit = [&](FamilyDatabase& db) {
    if (c == "rename-place")
      return rename_place(db, whole_number(o.operands[0]),
                          from_terminal(o.operands[1], "place"));
    if (c == "merge-place")
      return merge_place(db, whole_number(o.operands[0]),
                         whole_number(o.operands[1]));
    if (c == "add") return add_person(db, form_of(db, o.fields), options);
    const int n = individual(db, o.operands[0], "");
    if (c == "change")
      return change_person(db, n, form_of(db, o.fields), options);
    if (c == "marry")
      return marry_person(db, n, form_of(db, o.fields), options);
    return delete_person(
        db, n, o.record ? DeleteScope::kRecord : DeleteScope::kIndividual);
  };
  return save_to_store(kind, edit, nullptr, options);
}

Outcome run(const Options& o, std::FILE* out, std::FILE* err,
            Durability durability) {
  if (!o.db.empty() && chdir(o.db.c_str()) != 0) {
    say(err, o.db + ": " + std::strerror(errno));
    return ended(1);
  }
  const std::string& c = o.command;
  if (c == "places" || c == "show") {
    FamilyRead read = read_current_family();
    if (!read.ok) {
      say(err, read.message);
      return ended(1);
    }
    if (!read.db.recovered.empty()) say(err, read.db.recovered);
    const FamilyDatabase& db = read.db;
    if (c == "show") {
      show(db, individual(db, o.operands[0], ""), out);
      return ended(0);
    }
    const std::string text =
        o.operands.empty() ? "" : from_terminal(o.operands[0], "place");
    for (int k : matching_places(db, text))
      std::fprintf(out, "%5d  %s\n", k,
                   cp437_to_utf8(place_name(db, k)).c_str());
    return ended(0);
  }
  if (folder_has_store()) return report(store_change(o, durability), out, err);
  // A change: the records named are found on the same read the change is
  // made to, with the folder locked from the read to the save.
  HeldFamily held = held_family(err);
  if (!held.read.ok) {
    // A folder locked too long by another program: nothing was done.
    const std::string nothing_done =
        c == "undo" ? "not undone: " : "not saved: ";
    say(err, (held.lock ? "" : nothing_done) + held.read.message);
    return ended(1);
  }
  if (c == "undo") return report(undo_held_change(held, durability), out, err);
  FamilyDatabase& db = held.read.db;
  const EditOptions options{.yes = o.yes};
  ChangeResult r;
  if (c == "rename-place") {
    r = rename_place(db, whole_number(o.operands[0]),
                     from_terminal(o.operands[1], "place"));
  } else if (c == "merge-place") {
    r = merge_place(db, whole_number(o.operands[0]),
                    whole_number(o.operands[1]));
  } else if (c == "add") {
    r = add_person(db, form_of(db, o.fields), options);
  } else {
    const int n = individual(db, o.operands[0], "");
    if (c == "change")
      r = change_person(db, n, form_of(db, o.fields), options);
    else if (c == "marry")
      r = marry_person(db, n, form_of(db, o.fields), options);
    else
      r = delete_person(
          db, n, o.record ? DeleteScope::kRecord : DeleteScope::kIndividual);
  }
  return report(save_held_change(held, std::move(r), durability), out, err);
}

constexpr ExitStatus kExitStatuses[] = {
    {0, "done"},
    {1,
     "refused or failed, with the reason: not found, a name that several\n"
     "     match, 999 records, a loop of parents, an unreadable date, a\n"
     "     database that cannot be read or written"},
    {2, "a usage error"},
};

// The program as --help describes it; the usage names the undo depth.
const ProgramHelp& edit_help() {
  static const std::string usage =
      "usage: lineacle-edit COMMAND [operands] [options]\n"
      "\n"
      "commands:\n"
      "  add                    a new individual from the field options\n"
      "  change PERSON          the fields given by the options\n"
      "  marry PERSON           a further marriage: --spouse, --married,\n"
      "                         --married-at\n"
      "  delete PERSON          the individual with all their records\n"
      "                         (with --record only that marriage record)\n"
      "  rename-place N TEXT    place N becomes TEXT for everyone\n"
      "  merge-place N INTO     place N's references move to place INTO\n"
      "  undo                   take back the last saved change (up to " +
      std::to_string(kUndoDepth) + ",\n                         " +
      std::to_string(store_undo_depth()) +
      " with a family store)\n"
      "  show PERSON            every field of one record\n"
      "  places [TEXT]          the places whose text contains TEXT\n"
      "\n"
      "A PERSON is a record number, an identifier (I42 or @I42@) in a\n"
      "folder with a family store, or a text that one individual's name\n"
      "contains.\n"
      "\n"
      "field options (for add and change):\n"
      "  --name \"SURNAME, GIVEN\"   26 characters at most\n"
      "  --sex M|F|U\n"
      "  --born DATE      --born-at PLACE\n"
      "  --died DATE      --died-at PLACE\n"
      "  --father PERSON  --mother PERSON  --spouse PERSON  (0 for none)\n"
      "  --married DATE   --married-at PLACE\n"
      "A DATE is written as in 12 MAR 1890, 12.3.1890, Mar 1890, 1890,\n"
      "abt 1890, bef 1890, aft 1890 or 1880-1890; an empty one clears the\n"
      "field. A PLACE is its text: an existing place when one has that\n"
      "text, else a new one.\n"
      "\n"
      "other options:\n"
      "  --yes       answer YES to the question a change asks (a spouse\n"
      "              married on every record gets a further record)\n"
      "  --record    with delete: only that marriage record\n"
      "  --db DIR    edit LNACLE.DB1 and LNACLE.DB2 in DIR\n"
      "  --help      show this text\n"
      "  --version   show the version\n";
  static const ProgramHelp help = {kProgram, usage, kExitStatuses};
  return help;
}

}  // namespace

int run_edit_command(const std::vector<std::string>& args, std::FILE* out,
                     std::FILE* err, Durability durability) {
  if (auto status = answer_help_or_version(edit_help(), args, out, err)) {
    return *status;
  }
  Options o;
  try {
    o = parse(args);
  } catch (const UsageError& e) {
    return usage_error(edit_help(), cp437_to_utf8(e.message), err);
  }
  try {
    const Outcome outcome = run(o, out, err, durability);
    if (!outcome.saved)
      return checked_output_status(edit_help(), outcome.status, out, err);
    // A saved change is saved: a script that took status 1 for "not saved"
    // would make it again. Its line goes to standard error instead.
    errno = 0;
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
      const int lost = errno != 0 ? errno : EIO;
      say(err, outcome.message + " (saved; standard output failed: " +
                   std::strerror(lost) + ")");
    }
    return 0;
  } catch (const Refused& r) {
    say(err, r.message);
    return 1;
  } catch (const UsageError& e) {
    return usage_error(edit_help(), cp437_to_utf8(e.message), err);
  }
}

}  // namespace lin
