#include "maintain/events_screen.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/graphemes.h"
#include "console/keys.h"
#include "console/screen_writing.h"
#include "console/text.h"
#include "maintain/event_date.h"
#include "maintain/note_editor.h"
#include "maintain/person_events.h"
#include "maintain/screen_menu.h"
#include "maintain/screen_rows.h"
#include "maintain/text_field.h"
#include "state.h"
#include "store/store.h"
#include "store/store_error.h"

namespace lin {
namespace {

constexpr int kTop = 6;
constexpr int kBottom = 21;
constexpr int kLines = kBottom - kTop - 1;

// TEXT (UTF-8, a line end shown as a blank) from ROW, COLUMN in WIDTH
// columns: cut at a grapheme, blanks after.
void put_cut(Screen& screen, int row, int column, std::string_view text,
             int width) {
  std::string line(text);
  std::replace(line.begin(), line.end(), '\n', ' ');
  screen.move_cursor(row, column);
  int used = 0;
  for (std::size_t pos = 0; pos < line.size();) {
    const Grapheme g = next_grapheme(line, pos);
    if (used + g.columns > width) break;
    screen.put_utf8(std::string_view(line).substr(pos, g.end - pos));
    used += g.columns;
    pos = g.end;
  }
  if (used < width) screen.put_text(std::string(width - used, ' '));
}

std::string count_text(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// One boxed list of rows 6-21 with a highlight: LINE(i) draws line i.
template <typename Line>
void draw_list(State& s, std::string_view title, int count, int current,
               int& first, Line line) {
  draw_box(s.screen, kTop, 1, kBottom, 80);
  put_cut(s.screen, kTop, 3, title,
          static_cast<int>(std::min<std::size_t>(74, text_columns(title))));
  first = std::clamp(first, current - kLines + 1, std::max(current, 0));
  for (int row = 0; row < kLines; ++row) {
    const int i = first + row;
    const int r = kTop + 1 + row;
    if (i == current) s.screen.set_colours(0, 7);
    if (i < count) {
      line(i, r);
    } else {
      write_at(s.screen, r, 2, std::string(78, ' '));
    }
    s.screen.set_colours(7, 0);
  }
  const std::string position = count == 0
                                   ? std::string(" none ")
                                   : " " + std::to_string(current + 1) +
                                         " of " + std::to_string(count) + " ";
  write_at(s.screen, kBottom, 3, std::string(20, static_cast<char>(196)));
  write_at(s.screen, kBottom, 3, position);
}

void event_line(State& s, const PersonEvent& e, int row) {
  std::string label = event_label(e);
  if (!e.value.empty()) label += ": " + e.value;
  std::string marks;
  if (!e.note.empty()) marks = "note";
  if (!e.citations.empty()) {
    marks += (marks.empty() ? "" : ", ") +
             count_text(e.citations.size(), "source", "sources");
  }
  put_cut(s.screen, row, 2, " ", 1);
  // Kind 27 columns, date 14, place 17, the marks 15, a blank between.
  put_cut(s.screen, row, 3, label, 27);
  put_cut(s.screen, row, 30, " ", 1);
  put_cut(s.screen, row, 31, e.date, 14);
  put_cut(s.screen, row, 45, " ", 1);
  put_cut(s.screen, row, 46, e.place, 17);
  put_cut(s.screen, row, 63, " ", 1);
  put_cut(s.screen, row, 64, marks, 15);
  s.screen.set_colours(7, 0);
}

void show_store_error(State& s, const StoreError& e) {
  blank_rows(s.screen, 25, 25);
  show_message(s, e.what());
}

// The event form's fields.
enum Field { kKind, kText, kDate, kPlace, kNote, kFieldCount };

struct FieldLayout {
  std::string_view label;
  int row;
  int width;
  std::string_view hint;
};

constexpr std::array<FieldLayout, kFieldCount> kFields = {{
    {"Kind:", 8, 30,
     "Baptism, Burial, Residence, Occupation... a GEDCOM tag, or any other "
     "kind"},
    {"Text:", 9, 60, "What an attribute says: an occupation, a religion..."},
    {"Date:", 10, 30,
     "A date: 12 MAR 1890, 12.3.1890, Mar 1890, 1890, abt 1890, bef 1890, "
     "1880-1890"},
    {"Place:", 11, 60, "The place in full, in any script"},
    {"Note:", 12, 60, "A note; F3 opens the note editor for a longer one"},
}};
constexpr int kValueColumn = 18;
constexpr int kNoteTop = 14;
constexpr int kNoteBottom = 22;

struct EventForm {
  std::array<std::string, kFieldCount> text;
  // Of the event changed: its tag and type stand while Kind reads as
  // shown, its date (and the date's keys) while Date does.
  std::string tag, type, shown_kind;
  std::string stored_date;
  std::optional<EventDate> date;  // the date as read when Date was left
};

// Whether NOTE takes more than the note field's one row.
bool long_note(const std::string& note) {
  return note.find('\n') != std::string::npos ||
         text_columns(note) > kFields[kNote].width;
}

void draw_event_form(State& s, const EventForm& f, std::string_view heading,
                     int field) {
  draw_heading(s, "EVENT", heading, field >= 0 ? kFields[field].hint : "");
  blank_whole_rows(s.screen, 6, 23);
  blank_rows(s.screen, 24, 24);
  for (int i = 0; i < kFieldCount; ++i) {
    const FieldLayout& l = kFields[i];
    s.screen.move_cursor(l.row, 3);
    if (i == field) s.screen.set_colours(0, 7);
    s.screen.put_text(l.label);
    s.screen.set_colours(7, 0);
    const std::string& t = f.text[i];
    if (i == kNote && long_note(t)) {
      const std::size_t lines = std::count(t.begin(), t.end(), '\n') + 1;
      put_cut(s.screen, l.row, kValueColumn,
              count_text(lines, "line", "lines") + " - F3 or Enter opens it",
              l.width);
      // The note's first lines beneath, as the editor will show them.
      std::size_t start = 0;
      for (int r = kNoteTop; r <= kNoteBottom; ++r) {
        const std::size_t end =
            start == std::string::npos ? start : t.find('\n', start);
        const std::string_view line =
            start == std::string::npos
                ? std::string_view()
                : std::string_view(t).substr(start, end - start);
        put_cut(s.screen, r, 3, line, 76);
        start = end == std::string::npos ? end : end + 1;
      }
    } else {
      put_cut(s.screen, l.row, kValueColumn, t, l.width);
    }
  }
  blank_rows(s.screen, 25, 25);
  write_at(s.screen, 25, 2,
           std::string("[\x18] - Up  ") + "[\x19] - Down  " +
               "[Enter] - Next  " + "[F3] - Note  " + "[F2] - Save  " +
               "[Esc] - Quit");
}

// The tag and type Kind names.
void kind_of(const EventForm& f, EventInput& in) {
  const std::string kind = trim_blanks(f.text[kKind]);
  if (!f.shown_kind.empty() && kind == f.shown_kind) {
    in.tag = f.tag;
    in.type = f.type;
    return;
  }
  in.tag = event_tag_named(kind);
  if (in.tag.empty()) {
    in.tag = "EVEN";
    in.type = kind;
  }
}

EventInput event_input(const EventForm& f) {
  EventInput in;
  kind_of(f, in);
  in.value = trim_blanks(f.text[kText]);
  const std::string date = trim_blanks(f.text[kDate]);
  if (date == f.stored_date) {
    in.date.ok = true;
    in.date.date = f.stored_date;
  } else {
    in.date = f.date.value_or(read_event_date(date));
  }
  in.place = trim_blanks(f.text[kPlace]);
  in.note = f.text[kNote];
  return in;
}

// The note edited in rows kNoteTop-kNoteBottom; the key that ended it.
std::string edit_long_note(State& s, EventForm& f) {
  blank_rows(s.screen, 25, 25);
  write_at(s.screen, 25, 2,
           std::string("[Enter] - New line  ") + "[\x18] - Up  " +
               "[\x19] - Down  " + "[F2] or [Esc] - End of the note");
  write_at(s.screen, kNoteTop - 1, 3, "Note:");
  NotePlace place;
  place.top = kNoteTop;
  place.bottom = kNoteBottom;
  place.column = 3;
  place.width = 76;
  const NoteEntry entry = edit_note(s.screen, s.platform, place, f.text[kNote]);
  f.text[kNote] = entry.text;
  return entry.key;
}

// Runs the event form over F. True when it is to be saved, false when
// abandoned.
bool run_event_form(State& s, EventForm& f, std::string_view heading) {
  const EventForm initial = f;
  int field = kKind;
  std::optional<std::string> pending;
  for (;;) {
    draw_event_form(s, f, heading, field);
    std::string key;
    std::string text;
    if (field == kNote && !pending && long_note(f.text[kNote])) {
      key = edit_long_note(s, f);
      text = f.text[kNote];
      // Esc ends the note, not the form.
      if (key == kEsc) key = kUp;
    } else {
      const FieldLayout& l = kFields[field];
      TextFieldPlace place;
      place.row = l.row;
      place.column = kValueColumn;
      place.width = l.width;
      place.f3_ends = field == kNote;
      const TextEntry entry = edit_text_field(s.screen, s.platform, place,
                                              pending.value_or(f.text[field]));
      pending.reset();
      key = entry.key;
      text = entry.text;
    }
    if (key == kEsc) {
      const bool changed = f.text != initial.text || text != f.text[field];
      if (!changed || ask_no_yes(s, "Go on Editing",
                                 "Abandon - the event stays as it was")) {
        return false;
      }
      pending = text;
      continue;
    }
    if (field == kDate && trim_blanks(text) != f.stored_date &&
        text != f.text[kDate]) {
      EventDate date = read_event_date(text);
      if (!date.ok) {
        show_message(s, "Not a date: " + text + " (" + date.reason + ")");
        pending = text;
        continue;
      }
      f.date = std::move(date);
    }
    f.text[field] = text;
    if (key == kF3 && field == kNote) {
      key = edit_long_note(s, f);
      if (key != kF2) continue;
    }
    if (key == kUp) {
      field = std::max(0, field - 1);
      continue;
    }
    if (key != kF2 && !(key == kEnter && field == kNote)) {
      field = std::min<int>(kNote, field + 1);
      continue;
    }
    if (trim_blanks(f.text[kKind]).empty()) {
      show_message(s, "The event needs a kind");
      field = kKind;
      continue;
    }
    draw_event_form(s, f, heading, -1);
    if (ask_no_yes(s, "Go on Editing", "Save the Event")) return true;
  }
}

EventForm form_of(const PersonEvent* e) {
  EventForm f;
  if (e == nullptr) return f;
  f.tag = e->tag;
  f.type = e->type;
  f.shown_kind = event_label(*e);
  f.stored_date = e->date;
  f.text = {f.shown_kind, e->value, e->date, e->place, e->note};
  return f;
}

// The sources of STORE in a box with a last line for a new one: the source
// chosen (0 for a new one), or nothing for Esc.
std::optional<RecordId> choose_source(State& s, Store& store) {
  const std::vector<SourceEntry> sources = list_sources(store);
  const int count = static_cast<int>(sources.size()) + 1;
  int current = 0, first = 0;
  for (;;) {
    draw_list(s, " Sources ", count, current, first, [&](int i, int row) {
      if (i == count - 1) {
        put_cut(s.screen, row, 2, " new    a new source, by its title", 78);
        return;
      }
      put_cut(s.screen, row, 2, " " + pad_or_cut(sources[i].xref, 6) + " ", 8);
      put_cut(s.screen, row, 10, sources[i].title, 70);
    });
    blank_rows(s.screen, 25, 25);
    write_at(s.screen, 25, 10,
             std::string("[\x18] - Up    ") + "[\x19] - Down    " +
                 "[Space Bar] - Select    " + "[Esc] - Quit");
    const std::string key = wait_key(s);
    if (key == kDown && current + 1 < count) ++current;
    if (key == kUp && current > 0) --current;
    if (key == kEsc) return std::nullopt;
    if (key == kSpace || key == kEnter) {
      return current == count - 1 ? RecordId{0} : sources[current].id;
    }
  }
}

// One text asked for on row 23 below the box, "" for Esc.
std::optional<std::string> ask_text(State& s, std::string_view label,
                                    std::string_view hint) {
  blank_rows(s.screen, 4, 4);
  write_at(s.screen, 4, 1, hint);
  blank_whole_rows(s.screen, 22, 23);
  write_at(s.screen, 23, 3, label);
  TextFieldPlace place;
  place.row = 23;
  place.column = 10;
  place.width = 68;
  place.form_keys = false;
  const TextEntry entry = edit_text_field(s.screen, s.platform, place, "");
  blank_whole_rows(s.screen, 22, 23);
  if (entry.key == kEsc) return std::nullopt;
  return trim_blanks(entry.text);
}

// The sources cited on event SID, and A to attach one.
void sources_screen(State& s, Store& store, PersonEvents& events, int sid) {
  int current = 0, first = 0;
  for (;;) {
    const auto it =
        std::find_if(events.events.begin(), events.events.end(),
                     [&](const PersonEvent& e) { return e.sid == sid; });
    if (it == events.events.end()) return;
    const PersonEvent& e = *it;
    draw_heading(s, "SOURCES",
                 "  of the " + event_label(e) + " of " + events.name,
                 "The sources cited on the event, with the page of each");
    blank_whole_rows(s.screen, 5, 23);
    const int count = static_cast<int>(e.citations.size());
    current = std::clamp(current, 0, std::max(0, count - 1));
    draw_list(s, " Sources cited ", count, count == 0 ? -1 : current, first,
              [&](int i, int row) {
                const EventCitation& c = e.citations[i];
                put_cut(s.screen, row, 2, " ", 1);
                put_cut(s.screen, row, 3, c.title, 46);
                put_cut(s.screen, row, 50,
                        c.page.empty() ? "" : "page: " + c.page, 29);
              });
    blank_rows(s.screen, 25, 25);
    write_at(s.screen, 25, 2,
             std::string("[\x18] - Up  ") + "[\x19] - Down  " +
                 "[A] - Attach a source  " + "[Esc] - Quit");
    const std::string key = wait_key(s);
    if (key == kEsc) return;
    if (key == kDown && current + 1 < count) ++current;
    if (key == kUp && current > 0) --current;
    if (key != "a" && key != "A") continue;
    const std::optional<RecordId> source = choose_source(s, store);
    if (!source) continue;
    std::string title;
    if (*source == 0) {
      const std::optional<std::string> typed =
          ask_text(s, "Title:", "The title of the new source");
      if (!typed || typed->empty()) continue;
      title = *typed;
    }
    const std::optional<std::string> page = ask_text(
        s, "Page:",
        "Where in the source: a page, a folio, an entry; may be blank");
    if (!page) continue;
    try {
      cite_on_event(store, events, sid, *source, title, *page);
      current = 1 << 20;  // the citation added, the last
    } catch (const StoreError& error) {
      show_store_error(s, error);
      if (error.fault() == StoreFault::kStale) {
        events = read_person_events(store, events.person);
      }
    }
  }
}

}  // namespace

void events_screen(State& s, Store& store, RecordId person) {
  PersonEvents events = read_person_events(store, person);
  int current = 0, first = 0;
  const std::string heading_text =
      "  of " + events.name +
      (events.xref.empty() ? "" : " (" + events.xref + ")");
  for (;;) {
    draw_heading(s, "EVENTS", heading_text,
                 "Events beyond birth and death, each with a date, a place, "
                 "a note and sources");
    blank_whole_rows(s.screen, 5, 23);
    blank_rows(s.screen, 24, 24);
    const int count = static_cast<int>(events.events.size());
    current = std::clamp(current, 0, std::max(0, count - 1));
    draw_list(s, " Events ", count, count == 0 ? -1 : current, first,
              [&](int i, int row) { event_line(s, events.events[i], row); });
    blank_rows(s.screen, 25, 25);
    write_at(s.screen, 25, 2,
             std::string("[A] - Add  ") + "[C] - Change  " + "[D] - Delete  " +
                 "[S] - Sources  " + "[Esc] - Quit");
    std::string key = wait_key(s);
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') {
      key[0] = static_cast<char>(key[0] - 'a' + 'A');
    }
    if (key == kEsc) break;
    if (key == kDown && current + 1 < count) ++current;
    if (key == kUp && current > 0) --current;
    const PersonEvent* chosen = count > 0 ? &events.events[current] : nullptr;
    try {
      if (key == "A") {
        EventForm f = form_of(nullptr);
        if (run_event_form(s, f, "  a New Event of " + events.name)) {
          add_person_event(store, events, event_input(f));
          current = static_cast<int>(events.events.size()) - 1;
        }
      } else if ((key == "C" || key == kEnter) && chosen != nullptr) {
        EventForm f = form_of(chosen);
        const int sid = chosen->sid;
        if (run_event_form(
                s, f, "  the " + event_label(*chosen) + " of " + events.name)) {
          change_person_event(store, events, sid, event_input(f));
        }
      } else if (key == "D" && chosen != nullptr) {
        const int sid = chosen->sid;
        if (ask_no_yes(s, "Keep the Event",
                       "Delete the " + event_label(*chosen) +
                           " with its note and sources")) {
          delete_person_event(store, events, sid);
        }
      } else if (key == "S" && chosen != nullptr) {
        sources_screen(s, store, events, chosen->sid);
      }
    } catch (const StoreError& error) {
      show_store_error(s, error);
      if (error.fault() == StoreFault::kStale) {
        events = read_person_events(store, person);
      }
    }
  }
  blank_below_titles(s);
}

}  // namespace lin
