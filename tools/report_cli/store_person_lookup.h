// A person given on a command line, over the whole family store: a stable
// identifier ("@I12@" or "I12"), a record number of the chart view (mapped
// through the view's record map to the individual it stands for), or a
// text that one of their names contains, case and accents ignored. A text
// that several people's names contain is refused with the list.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "store/store_records.h"

namespace lin {

class Store;

struct StoreLookup {
  RecordId person = 0;  // the individual found, 0 for none
  // When several match: the first of them in the store's order, at most
  // kMostCandidates, and how many match in all.
  std::vector<RecordId> candidates;
  std::size_t matches = 0;
};

inline constexpr std::size_t kMostCandidates = 50;

// The individual TEXT names in STORE:
// - digits: the individual view record TEXT stands for;
// - "@X@": the individual of identifier X;
// - an identifier of an individual as it is ("I12");
// - otherwise every individual with a name whose folded form holds TEXT
//   folded; one whose name is TEXT whole wins over the others.
StoreLookup find_store_person(Store& store, const std::string& text);

// The individual TEXT names, or 0 after one message on ERR, each line
// begun with "PROGRAM: ": the list of the individuals that match when
// several do (identifier, name in full, birth and death dates), or that
// there is no such identifier, view record or name.
RecordId resolve_store_person(Store& store, std::string_view program,
                              const std::string& text, std::FILE* err);

}  // namespace lin
