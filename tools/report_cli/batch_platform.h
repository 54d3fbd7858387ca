// A Platform for running charts without a terminal: nothing is shown, every
// wait is answered at once with Esc, and no other program is started.
#pragma once

#include <string>

#include "console/platform.h"

namespace lin {

class BatchPlatform : public Platform {
 public:
  BatchPlatform();

  void present(const Screen&) override {}
  std::string poll_key() override;
  std::string wait_key(const Screen&) override;
  void beep(int, int) override {}
  std::string today() override { return date; }
  [[noreturn]] void start_program(const std::string& name) override;

  std::string date;  // the system date unless set otherwise
};

}  // namespace lin
