// A Platform for tests: keys come from a script, the date is fixed, and
// starting a program or running out of keys throws, so no test can hang.
#pragma once

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "console/platform.h"

namespace lin {

struct KeysExhausted : std::runtime_error {
  KeysExhausted() : std::runtime_error("the key script is exhausted") {}
};

struct ProgramStarted {
  std::string name;
};

class ScriptedPlatform : public Platform {
 public:
  // Queues keys, each a key text ("a", kEnter, kDown...).
  void keys(std::initializer_list<std::string> keys);
  // Queues each character of TEXT as one key.
  void type(const std::string& text);
  std::size_t keys_left() const { return script_.size(); }

  void present(const Screen&) override { ++presents; }
  std::string poll_key() override;
  std::string wait_key(const Screen& screen) override;
  void beep(int, int) override { ++beeps; }
  std::string today() override { return date; }
  [[noreturn]] void start_program(const std::string& name) override;

  std::string date = "12-22-2026";
  int presents = 0;
  int beeps = 0;
  int waits = 0;  // wait_key calls answered

 private:
  std::deque<std::string> script_;
};

}  // namespace lin
