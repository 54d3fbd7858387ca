// Names fitted into the 26 characters of a record, keeping what tells two
// people apart: the importer's rule for every name it stores.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "db/person_record.h"

namespace lin {

inline constexpr std::size_t kStoredNameWidth = kNameFieldWidth;

// A name as a file gives it, in code page 437: each part in words, none
// holding a blank or a comma.
struct FullName {
  std::string surname;  // whole, blanks and all
  std::vector<std::string> title;
  std::vector<std::string> given;
  std::vector<std::string> suffix;
};

// NAME whole, in the stored form ("Surname, Title Given, Suffix"; see
// join_stored_name), however long.
std::string full_stored_name(const FullName& name);

// NAME in at most 26 characters, on its own. What goes first, while the
// name is too long: the title (whole); the middle given names become
// initials, from the last, then go; the last given name becomes an
// initial; the suffix loses its words after the first; the first given name
// becomes an initial; then the last given name, the suffix and the first
// given name go; last the whole is cut. Before any of these, a suffix gives
// up the comma that sets it apart when that alone makes the name fit
// ("Oberschwarzenberg, M. VIII"). Once the name fits, each word gets back
// what it lost, the last reduced first, wherever the name still fits
// ("Fernandez Fernandez, Avis": the suffix had to go, the initial did not).
// A nickname or an aside of several words ("\"Sr. Sabina\"") is one word. An initial is the first letter and a dot;
// words of fewer than three letters, Roman numerals and abbreviations
// ("Jr.") stay whole until they go. The name never ends in a comma, a blank
// or a hyphen.
std::string shortened_name(const FullName& name);

// Every name of NAMES as shortened_name fits it, except where two names
// that differ would come out the same: their stored forms are then kept
// apart wherever 26 characters allow. The words that tell such names
// apart go last (after every other word has been made an initial or
// dropped), and where that is not enough a name takes the next form of its
// shortening, or a plain cut, that no other name holds. Names that are the
// same come out the same; a name that fits is never changed.
std::vector<std::string> shortened_names(std::span<const FullName> names);

}  // namespace lin
