#include "main_menu/root_browser.h"

#include <algorithm>
#include <string>

#include "console/cp437.h"
#include "console/keys.h"
#include "console/screen_writing.h"
#include "console/text.h"
#include "state.h"
#include "text/folded_name.h"
#include "text/transliterate.h"

namespace lin {
namespace {

constexpr int kTop = 6;
constexpr int kBottom = 22;
constexpr int kLines = kBottom - kTop - 1;
constexpr std::size_t kNameWidth = 56;
constexpr char kHorizontal = static_cast<char>(196);
const std::string kPageUp("\0I", 2);
const std::string kPageDown("\0Q", 2);

std::string line_text(const RootCandidate& c) {
  return " " + pad_or_cut(transliterate(c.name).text, kNameWidth) + "  " +
         pad_or_cut(c.birth_year, 4) + "  " + c.xref;
}

// A key that types a letter of a name: printable, and not Space, which
// chooses.
bool is_typed(const std::string& key) {
  return key.size() == 1 && static_cast<unsigned char>(key[0]) > ' ' &&
         key[0] != 0x7F;
}

// The first of PEOPLE whose folded name begins with PREFIX (folded): the
// import's own choice last, as it stands outside the order by name.
int first_beginning(const std::vector<std::string>& folded,
                    const std::string& prefix) {
  for (std::size_t i = 1; i < folded.size(); ++i) {
    if (folded[i].starts_with(prefix)) return static_cast<int>(i);
  }
  return !folded.empty() && folded[0].starts_with(prefix) ? 0 : -1;
}

}  // namespace

int browse_root_candidates(State& s, const std::vector<RootCandidate>& people,
                           long file_individuals) {
  const int count = static_cast<int>(people.size());
  std::vector<std::string> folded;
  folded.reserve(people.size());
  for (const RootCandidate& c : people) folded.push_back(folded_name(c.name));

  blank_whole_rows(s.screen, kTop, kBottom);
  draw_box(s.screen, kTop, 1, kBottom, 80);
  write_at(s.screen, kTop, 3,
           " " + std::to_string(file_individuals) +
               " Individuals: Choose the One at the Centre of the View ");
  blank_rows(s.screen, 25, 25);
  write_at(s.screen, 25, 2,
           std::string("[\x18] [\x19] [PgUp] [PgDn] - Move  ") +
               "[Space Bar] - Select  [Esc] - Quit  Type to Find");
  int current = 0;
  int first = 0;
  std::string typed;  // code page 437, as the keys come
  for (;;) {
    first = std::clamp(first, current - kLines + 1, current);
    for (int row = 0; row < kLines; ++row) {
      const int i = first + row;
      s.screen.move_cursor(kTop + 1 + row, 2);
      if (i == current) s.screen.set_colours(0, 7);
      s.screen.put_text(pad_or_cut(i < count ? line_text(people[i]) : "", 78));
      s.screen.set_colours(7, 0);
    }
    std::string edge = " " + std::to_string(current + 1) + " of " +
                       std::to_string(count) + " ";
    if (!typed.empty()) edge += kHorizontal + std::string(" Find: ") + typed + " ";
    write_at(s.screen, kBottom, 3, std::string(76, kHorizontal));
    write_at(s.screen, kBottom, 3, edge.substr(0, 76));

    const std::string key = wait_key(s);
    if (key == kSpace || key == kEnter) {
      blank_whole_rows(s.screen, kTop, kBottom);
      blank_rows(s.screen, 25, 25);
      return current;
    }
    if (key == kEsc) {
      blank_whole_rows(s.screen, kTop, kBottom);
      blank_rows(s.screen, 25, 25);
      return -1;
    }
    if (is_typed(key) || (key == kBackspace && !typed.empty())) {
      std::string wanted = typed;
      if (key == kBackspace) {
        wanted.pop_back();
      } else {
        wanted += key;
      }
      const int found =
          wanted.empty() ? current
                         : first_beginning(folded,
                                           folded_name(cp437_to_utf8(wanted)));
      if (found < 0) {
        s.platform.beep(1000, 1);
        continue;
      }
      typed = wanted;
      current = found;
      // The name found at the top of the box, where the eye goes.
      first = current;
      continue;
    }
    typed.clear();
    if (key == kDown) current = std::min(current + 1, count - 1);
    if (key == kUp) current = std::max(current - 1, 0);
    if (key == kPageDown) current = std::min(current + kLines, count - 1);
    if (key == kPageUp) current = std::max(current - kLines, 0);
    if (key == kHome) current = 0;
    if (key == kEnd) current = count - 1;
  }
}

}  // namespace lin
