#include "relate/relationship_names.h"

#include "state.h"

namespace lin {

std::string name_relationship(RelationWords&, int, int, char, std::string&) {
  return {};
}

}  // namespace lin
