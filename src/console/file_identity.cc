#include "console/file_identity.h"

namespace lin {

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool is_same_file(const std::string& path_a, const std::string& path_b) {
  struct stat a, b;
  return ::stat(path_a.c_str(), &a) == 0 && ::stat(path_b.c_str(), &b) == 0 &&
         same_file(a, b);
}

}  // namespace lin
