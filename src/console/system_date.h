// The system date as the program shows it.
#pragma once

#include <string>

namespace lin {

// The local date as ten characters "MM-DD-YYYY".
std::string system_date();

}  // namespace lin
