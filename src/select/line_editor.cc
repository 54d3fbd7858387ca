#include "select/line_editor.h"

#include "state.h"

namespace lin {

EditResult edit_line(State&, const std::string&, const std::string& text) {
  return {text, true};
}

}  // namespace lin
