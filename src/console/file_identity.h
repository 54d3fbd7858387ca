// Whether two names, or an open file and a name, are one file: the same
// device and the same inode, however the file is reached (a link, another
// path to the same folder).
#pragma once

#include <sys/stat.h>

#include <string>

namespace lin {

// A and B, as stat, lstat or fstat filled them, describe one file.
bool same_file(const struct stat& a, const struct stat& b);

// PATH_A and PATH_B lead (following links) to one file; false when either
// leads nowhere.
bool is_same_file(const std::string& path_a, const std::string& path_b);

}  // namespace lin
