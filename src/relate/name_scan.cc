#include "relate/name_scan.h"

#include "state.h"

namespace lin {

void partial_name_scan(State&) {}

}  // namespace lin
