/*
 * Gives the table loader a read-only view of kMenuText without copying it.
 */
#include "shell/menu_text.h"

namespace lin {

std::span<const MenuPair> menu_text() { return kMenuText; }

}  // namespace lin
