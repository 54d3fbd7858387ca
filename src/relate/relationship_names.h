// Relation texts such as "Grand Father" or "Second Cousin Once Removed" from
// two generation counts and the sex of the individual described.
#pragma once

#include <string>

namespace lin {

struct RelationWords;

// The relation text of cell (G1, G2): G1 counts the generations from the
// individual described up to the common ancestor, G2 those from the other
// individual. First sets the six sex-dependent WORDS from SEX: the male words
// for "1", the female words for "2" and neutral words ("Spouse", "Parent",
// "Child", "Sibling", "Uncle/Aunt", "Nephew/Niece") for any other code.
// Empties IN_LAW_SUFFIX for (0, 0), a spouse, and leaves it alone otherwise.
// The result does not include the suffix.
// REQUIRES: 0 <= g1, g2 <= 6.
std::string name_relationship(RelationWords& words, int g1, int g2, char sex,
                              std::string& in_law_suffix);

// Sets the six sex-dependent WORDS from SEX as name_relationship does.
void set_relation_words(RelationWords& words, char sex);

}  // namespace lin
