#include "charts/pedigree.h"

#include "state.h"

namespace lin {

void pedigree_chart(State&) {}

}  // namespace lin
