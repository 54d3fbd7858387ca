// The relation words: the six that depend on the sex of the individual being
// described, and the fourteen fixed ones.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lin {

// Index 0 of each list is unused so that the numbers read as the words say.
inline constexpr std::array<std::string_view, 5> kGreatWords = {
    "", "Great-", "Great-Great-", "Great-Great-Great-",
    "Great-Great-Great-Great-"};
inline constexpr std::string_view kGrandWord = "Grand ";
inline constexpr std::array<std::string_view, 6> kCousinWords = {
    "",
    "First Cousin ",
    "Second Cousin ",
    "Third Cousin ",
    "Fourth Cousin ",
    "Fifth Cousin "};
inline constexpr std::array<std::string_view, 5> kRemovedWords = {
    "", "Once Removed", "Twice Removed", "Thrice Removed",
    "Four Times Removed"};

struct RelationWords {
  std::string spouse_word;
  std::string parent_word;
  std::string child_word;
  std::string sibling_word;
  std::string uncle_word;
  std::string nephew_word;
};

}  // namespace lin
