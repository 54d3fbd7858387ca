// Relation texts such as "Grand Father" or "Second Cousin Once Removed" from
// two generation counts and the sex of the individual described.
#pragma once

#include <string>

namespace lin {

struct RelationWords;

// The text of cell (G1, G2) of the relation table. Sets the six sex-dependent
// WORDS from SEX first; empties IN_LAW_SUFFIX for (0, 0).
// REQUIRES: 0 <= g1, g2 <= 6.
std::string name_relationship(RelationWords& words, int g1, int g2, char sex,
                              std::string& in_law_suffix);

}  // namespace lin
