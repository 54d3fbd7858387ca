#include "shell/title_lines.h"

#include "state.h"

namespace lin {

void draw_title_lines(State&) {}

}  // namespace lin
