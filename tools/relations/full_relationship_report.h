// The RELATIONS report by the full search: relations at any depth, half and
// step relations, and in-laws through every spouse, in place of the chart
// module's search within six generations.
#pragma once

#include <string>
#include <vector>

namespace lin {

struct FoundRelation;
struct RelationWords;
struct State;

// The relation lines of the report for FOUND, the relations of the first
// individual NAME1 (sex code SEX1) to the second, NAME2 (SEX2), nearest
// first: "A is B's ..." and "B is A's ..." for the nearest, and with ALL
// "A is also B's ..." for each further one, and when the search left
// some out (not COMPLETE), a line that says so; "A and B are not related"
// when FOUND is empty. Sets WORDS from the last naming.
std::vector<std::string> relation_lines(RelationWords& words,
                                        const std::vector<FoundRelation>& found,
                                        const std::string& name1,
                                        const std::string& name2, char sex1,
                                        char sex2, bool all, bool complete);

// The RELATIONS report for selected_person and second_person, in the frame
// of the chart module's report: the same notices when it cannot run (and
// then nothing else), the same heading, then "A is B's ..." and "B is A's
// ..." for the nearest relation that find_relations gives, or "A and B are
// not related", and a " " line; then waits for Esc and clears the screen.
// With ALL, every further relation follows the two lines, nearest first, as
// "A is also B's ...": each a line of descent of its own, so one wording can
// come more than once. Sets relation_words from the last
// naming. Leaves the ancestor-slot tables alone.
void full_relationship_report(State& s, bool all);

}  // namespace lin
