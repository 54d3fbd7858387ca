#include "charts/descendants.h"

#include "state.h"

namespace lin {

void descendants_chart(State&) {}

}  // namespace lin
