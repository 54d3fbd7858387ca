// Relation texts at any depth, in the words of the chart module's
// relationship report: "Great-" repeated, cousins past the fifth, removals
// past four, "Half-", "Step-" and "-in-law".
#pragma once

#include <string>

namespace lin {

struct FoundRelation;
struct RelationWords;

// The text of cell (G1, G2) at any depth: G1 counts the generations from the
// individual described up to the common ancestor, G2 those from the other.
// Cells within six generations read as the chart module's table has them;
// further out "Great-" repeats ("Great-Great-Great-Great-Great-Uncle"),
// cousins go on from "Sixth" to "Twelfth Cousin " and then "13th Cousin ",
// removals from "Five Times Removed" to "Twelve Times Removed" and then
// "13 Times Removed". HALF puts "Half-" before a sibling, uncle or aunt,
// nephew or niece word; other cells ignore it. Sets the six sex-dependent
// WORDS from SEX as the chart module does (neutral words for a code other
// than "1" or "2").
// REQUIRES: g1, g2 >= 0.
std::string name_relation_at_any_depth(RelationWords& words, int g1, int g2,
                                       char sex, bool half = false);

// What the first individual of RELATION is to the second, for a first
// individual of sex code SEX: the cell's text for a spouse or a blood
// relation, "Step-" and the parent or child word for a step relation, and
// for in-laws the cell's text followed by "-in-law" ("Sister-in-law", "First
// Cousin-in-law": the blank a cousin word ends with goes before "-in-law").
std::string name_kinship(RelationWords& words, const FoundRelation& relation,
                         char sex);

}  // namespace lin
