#include "relate/relationship_names.h"

#include <cassert>
#include <cstdlib>
#include <string_view>

#include "relate/relation_words.h"

namespace lin {
namespace {

std::string join(std::string_view a, std::string_view b,
                 std::string_view c = {}) {
  std::string text(a);
  text += b;
  text += c;
  return text;
}

}  // namespace

void set_relation_words(RelationWords& words, char sex) {
  if (sex == '1') {
    words = {"Husband", "Father", "Son", "Brother", "Uncle", "Nephew"};
  } else if (sex == '2') {
    // "Neice" is the word the reports have always printed.
    words = {"Wife", "Mother", "Daughter", "Sister", "Aunt", "Neice"};
  } else {
    // An unknown sex gets words that fit either, rather than the words of
    // whoever was named before.
    words = {"Spouse",  "Parent",     "Child",
             "Sibling", "Uncle/Aunt", "Nephew/Niece"};
  }
}

std::string name_relationship(RelationWords& words, int g1, int g2, char sex,
                              std::string& in_law_suffix) {
  assert(g1 >= 0 && g1 <= 6 && g2 >= 0 && g2 <= 6);
  set_relation_words(words, sex);
  if (g1 == 0 && g2 == 0) {
    in_law_suffix.clear();
    return words.spouse_word;
  }
  if (g1 == 0) {  // the individual described is the other's ancestor
    if (g2 == 1) return words.parent_word;
    return join(kGreatWords[g2 - 2], kGrandWord, words.parent_word);
  }
  if (g2 == 0) {  // the individual described is the other's descendant
    if (g1 == 1) return words.child_word;
    return join(kGreatWords[g1 - 2], kGrandWord, words.child_word);
  }
  if (g1 == 1 && g2 == 1) return words.sibling_word;
  if (g1 == 1) return join(kGreatWords[g2 - 2], words.uncle_word);
  if (g2 == 1) return join(kGreatWords[g1 - 2], words.nephew_word);
  int nearer = g1 < g2 ? g1 : g2;
  return join(kCousinWords[nearer - 1], kRemovedWords[std::abs(g1 - g2)]);
}

}  // namespace lin
