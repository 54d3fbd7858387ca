/*
 * Turns two generation counts into an English relation text. name_relation_at_any_depth fills the
 * caller's words for the sex code, then picks the form of the text by which counts are 0 or 1,
 * leaving cousins for last. The chart module's word tables are used as far as they reach, then the
 * arrays here, then figures. name_kinship builds on it for in-laws and writes the step relations
 * itself.
 */
#include "relations/kinship_names.h"

#include <array>
#include <cassert>
#include <cstdlib>
#include <string_view>

#include "relate/relation_words.h"
#include "relate/relationship_names.h"
#include "relations/kinship_search.h"

namespace lin {
namespace {

// Beyond the chart module's words, up to twelve; then figures.
constexpr std::array<std::string_view, 7> kMoreOrdinals = {
    "Sixth", "Seventh", "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth"};
constexpr std::array<std::string_view, 8> kMoreNumbers = {
    "Five", "Six", "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve"};

std::string ordinal_figures(int n) {
  std::string_view ending = "th";
  // The teens take "th" whatever their last digit: 111 gives "111th", but 121 gives "121st".
  if (n % 100 < 11 || n % 100 > 13) {
    if (n % 10 == 1) ending = "st";
    if (n % 10 == 2) ending = "nd";
    if (n % 10 == 3) ending = "rd";
  }
  return std::to_string(n) + std::string(ending);
}

// N times "Great-".
std::string greats(int n) {
  std::string text;
  const int last = static_cast<int>(kGreatWords.size()) - 1;
  // Entry n of kGreatWords serves for n repeats, so single ones are added until the rest fits the
  // table. N must not be negative; callers pass a count of at least 2, less 2.
  for (; n > last; --n) text += kGreatWords[1];
  text += kGreatWords[n];
  return text;
}

std::string cousin(int degree) {
  if (degree < static_cast<int>(kCousinWords.size())) {
    return std::string(kCousinWords[degree]);
  }
  // With the table ending at the fifth cousin, degree 12 gives index 6, "Twelfth", and degree 13
  // gives index 7, past the end, so figures take over.
  const int more = degree - static_cast<int>(kCousinWords.size());
  std::string word = more < static_cast<int>(kMoreOrdinals.size())
                         ? std::string(kMoreOrdinals[more])
                         : ordinal_figures(degree);
  return word + " Cousin ";
}

std::string removed(int times) {
  if (times < static_cast<int>(kRemovedWords.size())) {
    return std::string(kRemovedWords[times]);
  }
  const int more = times - static_cast<int>(kRemovedWords.size());
  std::string number = more < static_cast<int>(kMoreNumbers.size())
                           ? std::string(kMoreNumbers[more])
                           : std::to_string(times);
  return number + " Times Removed";
}

}  // namespace

std::string name_relation_at_any_depth(RelationWords& words, int g1, int g2,
                                       char sex, bool half) {
  assert(g1 >= 0 && g2 >= 0);
  // Must come before any word is read below, since the returns take their text from WORDS.
  set_relation_words(words, sex);
  const std::string half_word = half ? "Half-" : "";
  if (g1 == 0 && g2 == 0) return words.spouse_word;
  if (g1 == 0) {  // the individual described is the other's ancestor
    if (g2 == 1) return words.parent_word;
    return greats(g2 - 2) + std::string(kGrandWord) + words.parent_word;
  }
  if (g2 == 0) {  // the individual described is the other's descendant
    if (g1 == 1) return words.child_word;
    return greats(g1 - 2) + std::string(kGrandWord) + words.child_word;
  }
  if (g1 == 1 && g2 == 1) return half_word + words.sibling_word;
  if (g1 == 1) return half_word + greats(g2 - 2) + words.uncle_word;
  if (g2 == 1) return half_word + greats(g1 - 2) + words.nephew_word;
  // Both counts are at least 2 here. Cell (3, 5) has nearer 3, so it is a second cousin, and the
  // difference of 2 makes it twice removed.
  const int nearer = g1 < g2 ? g1 : g2;
  return cousin(nearer - 1) + removed(std::abs(g1 - g2));
}

std::string name_kinship(RelationWords& words, const FoundRelation& relation,
                         char sex) {
  switch (relation.kind) {
    case Kinship::spouse:
    case Kinship::blood:
      return name_relation_at_any_depth(words, relation.g1, relation.g2, sex,
                                        relation.half);
    // The generation counts are not looked at for step relations, so the words have to be set here
    // rather than by the call above.
    case Kinship::step_parent:
      set_relation_words(words, sex);
      return "Step-" + words.parent_word;
    case Kinship::step_child:
      set_relation_words(words, sex);
      return "Step-" + words.child_word;
    case Kinship::spouse_of_relative:
    case Kinship::relative_of_spouse:
    case Kinship::in_law_of_in_law:
      break;
  }
  // HALF is left at its default, so an in-law text has no "Half-" even if the relation has it set.
  std::string text =
      name_relation_at_any_depth(words, relation.g1, relation.g2, sex);
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text + "-in-law";
}

}  // namespace lin
