/*
 * Each override stores a copy and leaves the counting and the keys to ScriptedPlatform.
 */
#include "support/recording_platform.h"

namespace lin {

void RecordingPlatform::present(const Screen& screen) {
  ScriptedPlatform::present(screen);
  frames.push_back(screen);
}

std::string RecordingPlatform::wait_key(const Screen& screen) {
  // Stored first, because the base call throws when no key is left.
  wait_frames.push_back(screen);
  return ScriptedPlatform::wait_key(screen);
}

}  // namespace lin
