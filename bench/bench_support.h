// Platforms for the benchmarks: they never stop for a user. (Folders and
// screen rows come from the test support: support/temp_folder.h and
// support/screen_text.h.)
#pragma once

#include <string>

#include "console/platform.h"
#include "console/screen.h"

namespace lin {

// Shows nothing, sounds nothing and gives a fixed date. For operations that
// never wait for a key: a wait, or starting a program, aborts the run.
class BenchPlatform : public Platform {
 public:
  void present(const Screen&) override {}
  std::string poll_key() override;
  std::string wait_key(const Screen& screen) override;
  void beep(int, int) override {}
  std::string today() override;
  [[noreturn]] void start_program(const std::string& name) override;
};

// Answers every wait and every poll with Esc at once; while capture is set it
// keeps the screen of the last wait.
class EscPlatform : public BenchPlatform {
 public:
  std::string poll_key() override;
  std::string wait_key(const Screen& screen) override;

  bool capture = false;
  Screen shown;
};

// Writes LNACLE.RPT in the current folder: REPORTS reports of a 132-column
// chart, each a heading and BODY_LINES body lines, CR LF after every line.
void write_wide_report_file(int reports, int body_lines);

}  // namespace lin
