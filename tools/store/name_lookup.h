// Finding individuals in the store by a part of a name, over the names'
// folded forms (see Name::folded): the caller folds what it looks for the
// same way.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/store_records.h"

namespace lin {

class Store;

struct NameHit {
  RecordId record = 0;
  int sid = 0;
  std::string value;   // the name as written
  std::string folded;  // and folded, as stored
};

// The names whose folded form begins with PREFIX, in folded order, at most
// LIMIT of them: an indexed search.
std::vector<NameHit> find_names_starting(Store& store, std::string_view prefix,
                                         std::size_t limit);

// The names whose folded form holds PART anywhere, in record order, at most
// LIMIT of them: every name is read.
std::vector<NameHit> find_names_holding(Store& store, std::string_view part,
                                        std::size_t limit);

}  // namespace lin
