#include "select/browser.h"

#include <algorithm>

#include "console/keys.h"
#include "console/screen_writing.h"
#include "console/text.h"
#include "db/database.h"
#include "state.h"

namespace lin {
namespace {

constexpr int kTop = 8;
constexpr int kBottom = 13;
constexpr int kValueColumn = 11;
constexpr int kValueWidth = kNameFieldWidth;
constexpr int kSexColumn = 47;
constexpr int kBirthColumn = 58;
constexpr int kDeathColumn = 70;
constexpr int kNumberColumn = 76;

constexpr unsigned char kHorizontal = 196;
constexpr unsigned char kBottomLeft = 192;

// A record's text: zero bytes (the fill of a short last record) show as
// the blanks they stand for.
void write_field(State& s, int row, int column, const std::string& text) {
  write_at(s.screen, row, column, zero_bytes_as_blanks(text));
}

void draw_frame(State& s) {
  draw_box(s.screen, kTop, 1, kBottom, 80);
  write_at(s.screen, 9, 3, "  Name:");
  write_at(s.screen, 9, 42, "Sex:          b.          d.         ");
  write_at(s.screen, 10, 3, "Spouse:");
  write_at(s.screen, 11, 3, "Father:");
  write_at(s.screen, 12, 3, "Mother:");
  for (int row = 9; row <= 12; ++row) {
    write_at(s.screen, row, kValueColumn, std::string(kValueWidth, ' '));
  }
  write_at(s.screen, 25, 10,
           std::string("[\x18] - Up    ") + "[\x19] - Down    " +
               "[Space Bar] - Select    " + "[Esc] - Quit");
}

void show_individual(State& s, int k) {
  const PersonRecord record = read_person_record(s, k);
  const char sex = record.sex();
  write_field(s, 9, kValueColumn,
              pad_or_cut(record.field(PersonField::name), kValueWidth));
  write_field(s, 10, kValueColumn,
              pad_or_cut(name_of(s.people, s.people.spouse[k]), kValueWidth));
  write_field(s, 11, kValueColumn,
              pad_or_cut(name_of(s.people, s.people.father[k]), kValueWidth));
  write_field(s, 12, kValueColumn,
              pad_or_cut(name_of(s.people, s.people.mother[k]), kValueWidth));
  write_field(s, 9, kSexColumn, sex == '1' ? "M" : sex == '2' ? "F" : " ");
  write_field(s, kTop, kNumberColumn, zero_padded(k, 3));
  write_field(
      s, 9, kBirthColumn,
      pad_or_cut(record.field(PersonField::birth_date), kDateFieldWidth));
  write_field(
      s, 9, kDeathColumn,
      pad_or_cut(record.field(PersonField::death_date), kDateFieldWidth));
}

void show_marker(State& s, bool top) {
  // The value rows are found by reading the box back: every row down to the
  // bottom-left corner. The row limit only guards a screen drawn over.
  for (int row = kTop + 1;
       row < kScreenRows && s.screen.screen_char(row, 1) != kBottomLeft;
       ++row) {
    write_at(s.screen, row, kValueColumn, std::string(kValueWidth, ' '));
    write_at(s.screen, row, kSexColumn, " ");
    write_at(s.screen, row, kBirthColumn, std::string(kDateFieldWidth, ' '));
    write_at(s.screen, row, kDeathColumn, std::string(kDateFieldWidth, ' '));
  }
  write_at(s.screen, kTop, kNumberColumn,
           std::string(3, static_cast<char>(kHorizontal)));
  write_at(s.screen, 9, kValueColumn,
           top ? "-------TOP OF DATA--------" : "------BOTTOM OF DATA------");
}

}  // namespace

int browse_individuals(State& s, const std::string& search_text, int first) {
  std::vector<bool> marked(s.people.person_count + 1);
  for (int k = 1; k <= s.people.person_count; ++k) {
    marked[k] = s.people.person_name[k].find(search_text) != std::string::npos;
  }
  return browse_marked_individuals(s, marked, first);
}

int browse_marked_individuals(State& s, const std::vector<bool>& marked,
                              int first) {
  const int count = s.people.person_count;
  const int bottom_marker = count + 1;
  auto is_stop = [&](int i) {
    return i == 0 || i == bottom_marker ||
           (i < static_cast<int>(marked.size()) && marked[i]);
  };

  draw_frame(s);
  int i = std::clamp(first, 1, bottom_marker);
  int d = +1;
  bool move = !is_stop(i);
  for (;;) {
    if (move) {
      // Positions run in a circle; the markers always stop the stepping.
      do {
        i += d;
        if (i > bottom_marker) i = 0;
        if (i < 0) i = bottom_marker;
      } while (!is_stop(i));
    }
    if (i == 0 || i == bottom_marker) {
      show_marker(s, i == 0);
    } else {
      show_individual(s, i);
    }

    std::string key;
    do {
      key = wait_key(s);
    } while (key != kDown && key != kUp && key != kSpace && key != kEsc);
    if (key == kSpace) {
      blank_rows(s.screen, 25, 25);
      return i >= 1 && i <= count ? i : 0;
    }
    if (key == kEsc) {
      blank_whole_rows(s.screen, kTop, kTop + 6);
      blank_rows(s.screen, 25, 25);
      return 0;
    }
    d = key == kDown ? +1 : -1;
    move = true;
  }
}

}  // namespace lin
