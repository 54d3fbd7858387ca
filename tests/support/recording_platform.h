// A ScriptedPlatform that keeps copies of the screens the program showed, so a
// test can read what stood on screen for a moment: a loading message or a
// notice on row 25 that is blanked again before the call returns.
#pragma once

#include <string>
#include <vector>

#include "console/screen.h"
#include "support/scripted_platform.h"

namespace lin {

class RecordingPlatform : public ScriptedPlatform {
 public:
  void present(const Screen& screen) override;
  std::string wait_key(const Screen& screen) override;

  // Every screen shown, in order; each wait for a key shows one too.
  std::vector<Screen> frames;
  // The screen at each wait for a key, one per wait_key call (also the last
  // one, which finds the script exhausted).
  std::vector<Screen> wait_frames;
};

}  // namespace lin
