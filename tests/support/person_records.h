// Builds individuals and place files for tests through the record layout's
// field table, with numbers blank-padded as the program's own encoder never
// writes them. The layout itself is pinned by a literal record in
// db/person_record_test.cc.
#pragma once

#include <string>
#include <vector>

namespace lin {

struct PersonSpec {
  int number = 0;
  char sex = '1';
  int father = 0;
  int mother = 0;
  int spouse = 0;
  char marriage_sequence = '1';
  int marriage_place = 0;
  int birth_place = 0;
  int death_place = 0;
  std::string marriage_date{};
  std::string birth_date{};
  std::string death_date{};
  std::string name{};
};

// 82 bytes: numbers right-aligned with leading blanks, texts blank-padded.
std::string make_person_record(const PersonSpec& person);
// Writes LNACLE.DB1 in the current folder from the records in order.
void make_individuals_file(const std::vector<PersonSpec>& people);
// Writes LNACLE.DB2 from 20-character place texts (padded or cut).
void make_place_file(const std::vector<std::string>& places);
// Overwrites bytes of record RECORD (from 1) starting at byte BYTE (from 1)
// of FILE with TEXT; the file grows when needed.
void patch_bytes(const std::string& file, int record, int byte,
                 const std::string& text, int record_length = 82);

}  // namespace lin
