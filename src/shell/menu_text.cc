#include "shell/menu_text.h"

#include "state.h"

namespace lin {

std::span<const MenuPair> menu_text() { return {}; }

}  // namespace lin
