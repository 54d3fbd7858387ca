// Key texts as the program sees them: one character for an ordinary key, two
// (character 0 and a PC scan code) for an extended key.
#pragma once

#include <string>

namespace lin {

inline const std::string kEnter = "\r";
inline const std::string kEsc = "\x1b";
inline const std::string kBackspace = "\b";
inline const std::string kSpace = " ";
inline const std::string kUp("\0H", 2);
inline const std::string kDown("\0P", 2);
inline const std::string kLeft("\0K", 2);
inline const std::string kRight("\0M", 2);
inline const std::string kHome("\0G", 2);
inline const std::string kEnd("\0O", 2);
inline const std::string kInsert("\0R", 2);
inline const std::string kDelete("\0S", 2);
inline const std::string kF2("\0<", 2);
inline const std::string kF3("\0=", 2);

inline bool is_extended_key(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

}  // namespace lin
