#include "select/browser.h"

#include "state.h"

namespace lin {

int browse_individuals(State&, const std::string&) { return 0; }
void draw_box(State&, int, int, int, int) {}

}  // namespace lin
