// The platform of the fuzz targets: keys from a script the input chose, then
// Esc for every wait. A program that waits more often than any input could
// need has run away, which is a finding.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "console/keys.h"
#include "console/platform.h"

namespace lin {

class FuzzPlatform : public Platform {
 public:
  void present(const Screen&) override {}
  std::string poll_key() override { return next(); }
  std::string wait_key(const Screen&) override {
    if (++waits > 100000) {
      std::fprintf(stderr, "fuzz: a wait without end\n");
      std::abort();
    }
    return next();
  }
  void beep(int, int) override {}
  std::string today() override { return "01-02-2030"; }
  [[noreturn]] void start_program(const std::string&) override { std::abort(); }

  std::deque<std::string> keys;  // then Esc
  long waits = 0;

 private:
  std::string next() {
    if (keys.empty()) return kEsc;
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
};

// The key a byte of the input stands for: the keys the browser and the line
// editor know, and a few they must ignore.
inline std::string key_of_byte(unsigned char byte) {
  static const std::string kKeys[] = {
      kUp,    kDown,  kLeft,      kRight, kHome,
      kEnd,   kEnter, kBackspace, kSpace, std::string("\0;", 2),
      "\x7f", "\x01", "\xdb",
  };
  constexpr std::size_t count = sizeof kKeys / sizeof kKeys[0];
  if (byte < count) return kKeys[byte];
  if (byte == 0xFF) return kEsc;
  return std::string(1, static_cast<char>(byte));
}

}  // namespace lin
