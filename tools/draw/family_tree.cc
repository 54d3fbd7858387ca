#include "draw/family_tree.h"

#include <string_view>

#include "dates/date_vocabulary.h"

namespace lin {

namespace {

// The short qualifier ("abt.", "bef.") of a date as GEDCOM writes it
// ("ABT 12 MAR 1948", as the family store keeps it), or "".
std::string gedcom_qualifier(const std::string& date) {
  const std::size_t end = date.find(' ');
  if (end == std::string::npos) return "";
  std::string_view prefix =
      stored_prefix(kind_of_keyword(std::string_view(date).substr(0, end)));
  while (!prefix.empty() && prefix.back() == ' ') prefix.remove_suffix(1);
  return std::string(prefix);
}

// The year of a shown date: its last run of digits ("4 Jun 1890" gives
// "1890", "1880-1890" gives "1890"), after the qualifier the date opens with
// ("abt. 1890" stays "abt. 1890", "ABT 1890" becomes it), so that an
// estimate never reads as a fact.
std::string year_of(const std::string& date) {
  std::size_t end = date.size();
  while (end > 0 && !(date[end - 1] >= '0' && date[end - 1] <= '9')) --end;
  std::size_t start = end;
  while (start > 0 && date[start - 1] >= '0' && date[start - 1] <= '9') {
    --start;
  }
  if (start == end) return "";
  std::string year = date.substr(start, end - start);
  if (const std::string word = gedcom_qualifier(date); !word.empty()) {
    return word + " " + year;
  }
  const std::size_t word = date.find(". ");
  if (word != std::string::npos && word < start &&
      date.find_first_of("0123456789") > word) {
    return date.substr(0, word + 1) + " " + year;
  }
  return year;
}

}  // namespace

std::string display_name(const TreePerson& person) {
  if (person.given.empty() || person.surname.empty()) return person.name;
  return person.given + " " + person.surname;
}

std::string life_span(const TreePerson& person) {
  const std::string born = year_of(person.birth_date);
  const std::string died = year_of(person.death_date);
  if (born.empty() && died.empty()) return "";
  if (died.empty()) return "b. " + born;
  if (born.empty()) return "d. " + died;
  return born + "\u2013" + died;
}

}  // namespace lin
