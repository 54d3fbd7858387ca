#include "gedcom/living_people.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "store/link_graph.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/transaction.h"

namespace lin {

namespace {

int month_number(std::string_view word) {
  static constexpr const char* kMonths[] = {"JAN", "FEB", "MAR", "APR",
                                            "MAY", "JUN", "JUL", "AUG",
                                            "SEP", "OCT", "NOV", "DEC"};
  for (int i = 0; i < 12; ++i) {
    if (word == kMonths[i]) return i + 1;
  }
  return 0;
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool is_year(std::string_view word, int year) {
  if (word.empty() || word.size() > 6) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  return std::atoi(std::string(word).c_str()) == year;
}

enum class Evidence : std::uint8_t { kNone, kDated, kDead };

}  // namespace

bool long_ago(int year_to, std::string_view date, const CalendarDay& today) {
  const int limit = today.year - kLivingYears;
  if (year_to != limit) return year_to < limit;
  // In the very year: the date's own day and month, when it ends with them,
  // say whether it was before today's day that year.
  std::vector<std::string_view> w = words_of(date);
  if (w.size() < 2 || !is_year(w.back(), year_to)) return false;
  const int month = month_number(w[w.size() - 2]);
  if (month == 0) return false;
  if (month != today.month) return month < today.month;
  if (w.size() < 3) return false;  // the month's last day may be to come
  const int day = std::atoi(std::string(w[w.size() - 3]).c_str());
  return day > 0 && day < today.day;
}

std::unordered_set<RecordId> living_people(Store& store,
                                           const LinkGraph& graph,
                                           const CalendarDay& today) {
  ReadTransaction read(store);
  const auto size = static_cast<std::size_t>(graph.max_id + 1);
  std::vector<Evidence> evidence(size, Evidence::kNone);
  std::vector<bool> old(size, false);

  Statement& events = store.statement(
      "SELECT record, tag, year_to, date, year_from FROM event WHERE tag IN ('DEAT', "
      "'BURI', 'CREM', 'BIRT', 'BAPM', 'CHR', 'MARR')");
  while (events.step()) {
    const RecordId record = events.integer(0);
    if (record < 0 || record > graph.max_id) continue;
    const std::string_view tag = events.text(1);
    const bool of_person =
        graph.kind[record] == static_cast<int>(RecordKind::kPerson);
    if (tag == "DEAT" || tag == "BURI" || tag == "CREM") {
      if (of_person) evidence[record] = Evidence::kDead;
      continue;
    }
    const bool dated = !events.is_null(2) || !events.is_null(4);
    const bool was_long_ago =
        !events.is_null(2) && long_ago(static_cast<int>(events.integer(2)), events.text(3),
                          today);
    // A family's marriage is its partners' own.
    std::vector<RecordId> whose;
    if (of_person) {
      whose.push_back(record);
    } else if (tag == "MARR" &&
               graph.kind[record] == static_cast<int>(RecordKind::kFamily)) {
      for (const GraphMember& m : members_of(graph, record)) {
        if (m.role != LinkRole::kChild) whose.push_back(m.person);
      }
    }
    for (RecordId p : whose) {
      if (dated && evidence[p] == Evidence::kNone) evidence[p] = Evidence::kDated;
      if (was_long_ago) old[p] = true;
    }
  }
  events.reset();

  // Up from everyone born long ago to their undated ancestors.
  std::vector<RecordId> pending;
  for (RecordId p = 1; p <= graph.max_id; ++p) {
    if (old[p]) pending.push_back(p);
  }
  while (!pending.empty()) {
    const RecordId child = pending.back();
    pending.pop_back();
    for (const GraphFamily& f : families_of(graph, child)) {
      if (f.role != LinkRole::kChild) continue;
      for (const GraphMember& m : members_of(graph, f.family)) {
        if (m.role == LinkRole::kChild || old[m.person] ||
            evidence[m.person] != Evidence::kNone) {
          continue;
        }
        old[m.person] = true;
        pending.push_back(m.person);
      }
    }
  }

  std::unordered_set<RecordId> living;
  for (RecordId p = 1; p <= graph.max_id; ++p) {
    if (graph.kind[p] == static_cast<int>(RecordKind::kPerson) && !old[p] &&
        evidence[p] != Evidence::kDead) {
      living.insert(p);
    }
  }
  return living;
}

}  // namespace lin
