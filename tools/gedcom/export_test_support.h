// For the export's tests and its fuzz target: databases made to measure,
// and the rules of a GEDCOM file's structure that an export must keep.
#pragma once

#include <string>
#include <vector>

#include "family/family_database.h"
#include "gedcom/stored_date.h"

namespace lin {

// A database of 1 to 40 individuals made from SEED, which obeys the order
// rules: parents before their children, each further-marriage record
// straight after its individual's previous one. The links are those a
// careful hand or another program may leave: couples naming each other, a
// spouse named from one side only, single parents, parents never married,
// children naming a parent's first record for a later marriage. Dates are
// in the importer's forms, the capitals of older databases or typed by
// hand, never a phrase: the importer keeps none, so a phrase comes back as
// its year or as nothing. Sex codes are "1", "2" and blank: another code
// goes out as X in 7.0 and comes back blank. Names have no surname alone
// ("Ashgrove,"): the importer stores "/Ashgrove/" as "Ashgrove", a given
// name; some have a suffix ("Ashgrove, Tobias, Jr.").
// Some names and places hold an @, leading or further on, which each
// version escapes in its own way.
FamilyDatabase generated_database(unsigned seed);

// One text per fault of TEXT as a GEDCOM file of VERSION, none when sound:
// HEAD first and TRLR last; levels that rise one at a time; every pointer
// to a record of the file or @VOID@; each record defined once; in 5.5.1
// lines of at most 255 characters, every @ of a value doubled, the header's
// SUBM, GEDC VERS 5.5.1, FORM and CHAR UTF-8; in 7.0 no CHAR, GEDC VERS 7.0
// first, a leading @ doubled, SEX M, F, X or U and no date of 5.5.1's
// forms.
std::vector<std::string> structure_faults(const std::string& text,
                                          GedcomVersion version);

}  // namespace lin
