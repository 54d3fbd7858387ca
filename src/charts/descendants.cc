#include "charts/descendants.h"

#include <algorithm>
#include <string>

#include "charts/ancestor_slots.h"
#include "charts/ancestors.h"
#include "db/database.h"
#include "db/person_record.h"
#include "report/report_heading.h"
#include "report/report_line.h"
#include "state.h"

namespace lin {

// Emits "|", DEPTH - 1 copies of seven blanks and "|", and the individual's
// name (below depth 1 with life years and identification label); nothing
// when the individual's record is a further-marriage record. True when a
// line was emitted.
static bool print_descendant_line(State& s, int individual, int depth);

namespace {

// True when the top of descent_stack also stands at a lower depth: the data
// make it its own ancestor, and searching its children again would go round
// the loop for ever.
bool top_repeats_on_path(const State& s, int depth) {
  const auto& stack = s.slots.ancestor_table;
  for (int d = 1; d < depth; ++d) {
    if (stack[d] == stack[depth]) return true;
  }
  return false;
}

// A parent number the child lists can hold.
bool parent_in_range(int p) { return p >= 0 && p <= kMaxIndividuals; }

}  // namespace

ChildLists list_children(const State& s) {
  ChildLists lists;
  const int last = std::min(s.people.person_count, kMaxIndividuals);
  // Count each parent's children, then place them in ascending order; a
  // child whose father and mother are the same number is listed once.
  for (int k = 1; k <= last; ++k) {
    const int f = s.people.father[k];
    const int m = s.people.mother[k];
    if (parent_in_range(f)) ++lists.first[f + 1];
    if (parent_in_range(m) && m != f) ++lists.first[m + 1];
  }
  for (int p = 1; p <= kMaxIndividuals + 1; ++p) {
    lists.first[p] += lists.first[p - 1];
  }
  std::array<int, kMaxIndividuals + 1> placed{};
  for (int k = 1; k <= last; ++k) {
    const int f = s.people.father[k];
    const int m = s.people.mother[k];
    if (parent_in_range(f)) lists.child[lists.first[f] + placed[f]++] = k;
    if (parent_in_range(m) && m != f) {
      lists.child[lists.first[m] + placed[m]++] = k;
    }
  }
  return lists;
}

int find_next_child(const State& s, const DescentSearch& search) {
  const int top = s.slots.ancestor_table[search.depth];
  if (top < 0 || top > kMaxIndividuals) return 0;
  const ChildLists& lists = search.children;
  const int* begin = lists.child.data() + lists.first[top];
  const int* end = lists.child.data() + lists.first[top + 1];
  const int* found = std::lower_bound(begin, end, search.scan_start);
  return found != end ? *found : 0;
}

bool print_descendant_line(State& s, int individual, int depth) {
  const PersonRecord record = read_person_record(s, individual);
  // A further-marriage record gets no line; its children still follow.
  if (record.is_further_marriage()) return false;
  std::string line = "|";
  for (int d = 1; d < depth; ++d) line += "       |";
  const std::string& name = name_of(s.people, individual);
  if (depth == 1) {
    line += name;
  } else {
    line += person_label(s, append_life_years(s, name, record), individual);
  }
  emit_chart_line(s, std::move(line));
  return true;
}

void descendants_chart(State& s) {
  if (!check_run_ready(s)) return;
  s.report.report_width = 80;
  s.report.report_title = "DESCENDANTS of ";
  start_report(s);
  clear_ancestor_table(s);

  auto& stack = s.slots.ancestor_table;
  // A copy, so that continuing over further-marriage records leaves the
  // user's selection alone.
  int root = s.settings.selected_person;
  DescentSearch search{.children = list_children(s)};
  stack[1] = root;

  emit_chart_line(s, std::string(kAncestorsHeading[0]));
  emit_chart_line(s, std::string(kAncestorsHeading[1]));
  emit_chart_line(s, std::string(kDescendantsHeadingLine3));
  emit_chart_line(s, std::string(kAncestorsHeading[3]));
  // Individuals reached, and how many of them got a line.
  int reached = 1;
  int lines = print_descendant_line(s, root, 1) ? 1 : 0;
  bool stopped = false;

  for (;;) {
    stack[1] = root;
    search.scan_start = root + 1;
    for (;;) {
      const bool may_descend = search.depth < kDescentStackDepth &&
                               !top_repeats_on_path(s, search.depth);
      const int child = may_descend ? find_next_child(s, search) : 0;
      if (child != 0) {
        if (reached == kMaxDescendantEntries) {
          stopped = true;
          break;
        }
        ++reached;
        // The cursor stays: the child's own children are sought from it.
        ++search.depth;
        stack[search.depth] = child;
        if (print_descendant_line(s, child, search.depth)) ++lines;
        continue;
      }
      search.scan_start = stack[search.depth] + 1;
      stack[search.depth] = 0;
      if (search.depth == 1) break;
      --search.depth;
    }
    if (stopped) {
      for (int d = 1; d <= search.depth; ++d) stack[d] = 0;
      emit_chart_line(s, "... listing stopped after " + std::to_string(lines) +
                             (lines == 1 ? " line" : " lines") +
                             ": the parent numbers repeat too often");
      break;
    }
    // The subject is finished: go on with its next record when that is a
    // further-marriage record of the same individual.
    const int next = root + 1;
    if (next > s.people.person_count || next > kMaxIndividuals) break;
    if (!read_person_record(s, next).is_further_marriage()) break;
    if (s.people.person_name[next] != s.people.person_name[root]) break;
    root = next;
  }

  wait_for_escape(s);
  s.screen.clear_screen();
}

}  // namespace lin
