#include "select/line_editor.h"

#include "console/keys.h"
#include "select/field_editor.h"
#include "state.h"

namespace lin {
namespace {

std::string fit(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

EditResult edit_line(State& s, const std::string& prompt,
                     const std::string& text) {
  s.screen.move_cursor(3, 1);
  s.screen.put_text(fit(prompt, 79));
  // Row 4, columns 1-79, with room for 40 more characters than TEXT.
  FieldEntry entry = edit_field(s, FieldPlace{}, text);
  return EditResult{std::move(entry.text), entry.key == kEsc};
}

}  // namespace lin
