#include "support/scripted_platform.h"

#include <algorithm>

#include "console/typed_keys.h"
#include "console/utf8.h"

namespace lin {

void ScriptedPlatform::keys(std::initializer_list<std::string> keys) {
  for (const auto& k : keys) script_.push_back(k);
}

void ScriptedPlatform::type(const std::string& text) {
  for (char c : text) script_.push_back(std::string(1, c));
}

void ScriptedPlatform::type_utf8(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length =
        std::max<std::size_t>(1, utf8_character_length(text.substr(pos)));
    script_.push_back(text.substr(pos, length));
    pos += length;
  }
}

std::string ScriptedPlatform::poll_key() {
  if (script_.empty()) return "";
  std::string k = script_.front();
  script_.pop_front();
  return k;
}

std::string ScriptedPlatform::next_key(const Screen& screen) {
  present(screen);
  if (script_.empty()) throw KeysExhausted();
  ++waits;
  std::string k = script_.front();
  script_.pop_front();
  return k;
}

std::string ScriptedPlatform::wait_key(const Screen& screen) {
  for (;;) {
    std::string k = chart_key(next_key(screen));
    if (!k.empty()) return k;
  }
}

std::string ScriptedPlatform::wait_text_key(const Screen& screen) {
  return text_key(next_key(screen));
}

void ScriptedPlatform::start_program(const std::string& name) {
  throw ProgramStarted{name};
}

}  // namespace lin
