// A device or file failure that ends the program: one line naming the file
// (or device, or program) and the system's error text. Only main() catches
// it, after restoring the terminal.
#pragma once

#include <stdexcept>
#include <string>

namespace lin {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& line) : std::runtime_error(line) {}
};

// "NAME: <strerror(errnum)>".
FatalError file_error(const std::string& name, int errnum);

}  // namespace lin
