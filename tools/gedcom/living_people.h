// Who counts as living, for sharing a family without the people it may
// not show: the rule of lineacle-export --living over the family store.
#pragma once

#include <string_view>
#include <unordered_set>

#include "store/store_records.h"

namespace lin {

class Store;
struct LinkGraph;

struct CalendarDay {
  int year = 0, month = 0, day = 0;  // month and day from 1
};

// How many years back a birth, baptism or marriage makes a person one of
// the dead.
inline constexpr int kLivingYears = 110;

// The individuals of STORE that count as living on TODAY. Not living: one
// with a death, burial or cremation recorded (dated or not), or with a
// birth, baptism, christening or marriage of their own whose latest
// possible day is more than kLivingYears before TODAY. One with no such
// date of their own, neither, when a descendant of theirs has such a date:
// they were born before that descendant. Everyone else is living, people
// with no date at all among them: a tree shared is safer hiding a few of
// the dead than showing one of the living.
// GRAPH is STORE's link graph (link_graph.h), read in the same read
// transaction.
std::unordered_set<RecordId> living_people(Store& store,
                                           const LinkGraph& graph,
                                           const CalendarDay& today);

// Whether a date with its latest possible year YEAR_TO, written as DATE,
// fell more than kLivingYears before TODAY. The day and month count when
// DATE ends in that year with them ("5 MAR 1916", "BEF MAR 1916").
bool long_ago(int year_to, std::string_view date, const CalendarDay& today);

}  // namespace lin
