#include "shell/menu_engine.h"

#include "state.h"

namespace lin {

void load_menu_table(State&) {}
int run_menu(State&, int) { return 0; }
void redraw_menu_choice(State&) {}
void draw_menu_bar(State&, int, int) {}

}  // namespace lin
