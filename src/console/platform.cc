#include "console/platform.h"

#include "console/typed_keys.h"

namespace lin {

std::string Platform::wait_text_key(const Screen& screen) {
  return text_key(wait_key(screen));
}

}  // namespace lin
