#include "charts/family_group.h"

#include "state.h"

namespace lin {

void family_group_sheet(State&) {}

}  // namespace lin
