// The old and the new pair of the kill-point test: sizes that differ, so
// that a file of the one pair beside a file of the other is seen.
#pragma once

#include <string>
#include <vector>

namespace lin {

inline const std::vector<std::string> kOldPersonRecords(3,
                                                        std::string(82, 'o'));
inline const std::vector<std::string> kOldPlaceRecords(2, std::string(20, 'p'));
inline const std::vector<std::string> kNewPersonRecords(7,
                                                        std::string(82, 'N'));
inline const std::vector<std::string> kNewPlaceRecords(5, std::string(20, 'P'));

inline std::string joined(const std::vector<std::string>& records) {
  std::string bytes;
  for (const std::string& r : records) bytes += r;
  return bytes;
}

}  // namespace lin
