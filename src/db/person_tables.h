// The four columns of the individuals file every chart walks, held in memory
// and indexed by individual number 1-999. Entry 0 stays 0 (or empty), so
// following a missing relative always leads to 0.
#pragma once

#include <array>
#include <string>

#include "db/person_record.h"

namespace lin {

struct PersonTables {
  std::array<int, kMaxIndividuals + 1> father{};
  std::array<int, kMaxIndividuals + 1> mother{};
  std::array<int, kMaxIndividuals + 1> spouse{};
  std::array<std::string, kMaxIndividuals + 1> person_name;
  // Individuals loaded; 0 also means nothing has been loaded yet.
  int person_count = 0;
};

// Individual N's entry in the father, mother or spouse table; a number
// outside the tables has none.
inline int relative_of(const std::array<int, kMaxIndividuals + 1>& table,
                       int n) {
  return n >= 0 && n <= kMaxIndividuals ? table[n] : 0;
}

// The table name of individual N; a number outside the tables is nobody.
inline const std::string& name_of(const PersonTables& t, int n) {
  return t.person_name[n >= 0 && n <= kMaxIndividuals ? n : 0];
}

}  // namespace lin
