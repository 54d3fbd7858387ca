// The indented ancestors chart of up to 11 generations: the known ancestors,
// one per line, in eight-character columns under a column heading.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lin {

struct PersonRecord;
struct State;

// The column heading, one eight-character column per generation. Lines 1, 2
// and 4 also head the descendants chart.
inline constexpr std::array<std::string_view, 4> kAncestorsHeading = {
    "                        Great   GG      GGG     GGGG    GGGGG   GGGGGG  "
    "GGGGGGG ",
    "                Grand   Grand   Grand   Grand   Grand   Grand   Grand   "
    "Grand   ",
    "Person  Parents Parents Parents Parents Parents Parents Parents Parents "
    "Parents ",
    "|-------+-------+-------+-------+-------+-------+-------+-------+-------+"
    "-------",
};

// Lists the known ancestors of selected_person, father's side above the
// subject and mother's side below, as the pedigree chart orders them; an
// entry of generation g starts at character 8g + 2 after "|" and g copies of
// seven blanks and "|". Generations: the generations setting, at most 11;
// the heading lines are cut to 8 characters per generation. Unrecorded
// ancestors take no line. Leaves ancestor_table entries 1..G holding the
// lines of each level and second_ancestor_table the filled slots. Returns at
// once when check_run_ready refuses; otherwise ends with wait_for_escape and
// a cleared screen.
void ancestors_chart(State& s);

// TEXT unchanged when dates_on is "N"; otherwise TEXT, " (", the birth year,
// "-", the death year and ")", the years being characters 6-9 of the
// individual's dates as stored (blanks included).
std::string append_life_years(State& s, const std::string& text,
                              int individual);
// The same from a record already read.
std::string append_life_years(const State& s, const std::string& text,
                              const PersonRecord& record);

}  // namespace lin
