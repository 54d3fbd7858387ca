// A person given on a command line, as every command of the package reads
// one: an individual number, or a text (UTF-8) that the name contains (as
// written first, then without regard to case or accents, so that "muller"
// finds "Müller"; a name given whole wins over longer names that contain
// it). A text that several names contain is refused with the list.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lin {

struct State;

struct PersonLookup {
  int person = 0;               // the record found, 0 for none
  std::vector<int> candidates;  // the first records that match, when several
};

// The person TEXT names in the loaded database. A further-marriage record
// is the same person as the record before it, so a name finds only first
// records; a number may name any record.
PersonLookup find_person(State& s, const std::string& text);

// The record TEXT names, or 0 after one message on ERR, each line begun
// with "PROGRAM: ": the list of the individuals that match when several do
// (number, name, birth and death date), or that there is no such number or
// name.
int resolve_person(State& s, std::string_view program, const std::string& text,
                   std::FILE* err);

}  // namespace lin
