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
  // Queues each character of UTF-8 TEXT as one key, as a terminal in UTF-8
  // delivers them (a malformed byte goes as it is).
  void type_utf8(const std::string& text);
  std::size_t keys_left() const { return script_.size(); }

  void present(const Screen&) override { ++presents; }
  std::string poll_key() override;
  // A key of the script that is a character beyond code page 437, in
  // UTF-8, is dropped as the terminal drops it; one the code page has
  // arrives as its byte.
  std::string wait_key(const Screen& screen) override;
  // Keys of the script as text keys: a code page byte as its UTF-8.
  std::string wait_text_key(const Screen& screen) override;
  void beep(int, int) override { ++beeps; }
  std::string today() override { return date; }
  [[noreturn]] void start_program(const std::string& name) override;

  std::string date = "12-22-2026";
  int presents = 0;
  int beeps = 0;
  int waits = 0;  // wait_key calls answered

 private:
  std::string next_key(const Screen& screen);

  std::deque<std::string> script_;
};

}  // namespace lin
