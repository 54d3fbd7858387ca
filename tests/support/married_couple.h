// The smallest family with a marriage: record 1 a husband and record 2 his
// wife, each the other's spouse, married at place 1.
#pragma once

#include <string>

namespace lin {

// Writes that family as LNACLE.DB1 and LNACLE.DB2 in the current folder.
void write_married_couple(const std::string& husband, const std::string& wife,
                          const std::string& place);

}  // namespace lin
