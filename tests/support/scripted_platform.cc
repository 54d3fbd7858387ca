#include "support/scripted_platform.h"

namespace lin {

void ScriptedPlatform::keys(std::initializer_list<std::string> keys) {
  for (const auto& k : keys) script_.push_back(k);
}

void ScriptedPlatform::type(const std::string& text) {
  for (char c : text) script_.push_back(std::string(1, c));
}

std::string ScriptedPlatform::poll_key() {
  if (script_.empty()) return "";
  std::string k = script_.front();
  script_.pop_front();
  return k;
}

std::string ScriptedPlatform::wait_key(const Screen& screen) {
  present(screen);
  if (script_.empty()) throw KeysExhausted();
  ++waits;
  std::string k = script_.front();
  script_.pop_front();
  return k;
}

void ScriptedPlatform::start_program(const std::string& name) {
  throw ProgramStarted{name};
}

}  // namespace lin
