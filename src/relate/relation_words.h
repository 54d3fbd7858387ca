// The six relation words that depend on the sex of the individual being
// described. The fourteen fixed words live in relationship_names.cc.
#pragma once

#include <string>

namespace lin {

struct RelationWords {
  std::string spouse_word;
  std::string parent_word;
  std::string child_word;
  std::string sibling_word;
  std::string uncle_word;
  std::string nephew_word;
};

}  // namespace lin
