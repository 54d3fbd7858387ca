// The one-line results of the editing operations as the screens show them.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// MESSAGE with its first letter a capital.
std::string as_sentence(std::string_view message);

}  // namespace lin
