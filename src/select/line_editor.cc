#include "select/line_editor.h"

#include "console/keys.h"
#include "console/text.h"
#include "select/field_editor.h"
#include "state.h"

namespace lin {

EditResult edit_line(State& s, const std::string& prompt,
                     const std::string& text) {
  s.screen.move_cursor(kMenuBarRow, 1);
  s.screen.put_text(pad_or_cut(prompt, 79));
  // Row 4, columns 1-79, with room for 40 more characters than TEXT.
  FieldEntry entry = edit_field(s, FieldPlace{}, text);
  return EditResult{std::move(entry.text), entry.key == kEsc};
}

}  // namespace lin
