// One 82-byte record of the individuals file LNACLE.DB1, its field table, the
// reading of its numeric fields, and the encoder the package's tools share.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lin {

inline constexpr int kPersonRecordLength = 82;
inline constexpr int kPlaceRecordLength = 20;

enum class PersonField {
  record_number,
  sex,
  father_number,
  mother_number,
  spouse_number,
  marriage_sequence,
  unused,
  marriage_place_record,
  birth_place_record,
  death_place_record,
  marriage_date,
  birth_date,
  death_date,
  name,
};

struct FieldPosition {
  int start;  // from 1
  int width;
};

// The one table of field positions every reader of a record uses.
inline constexpr std::array<FieldPosition, 14> kPersonFields = {{
    {1, 3},
    {4, 1},
    {5, 3},
    {8, 3},
    {11, 3},
    {14, 1},
    {15, 3},
    {18, 4},
    {22, 4},
    {26, 4},
    {30, 9},
    {39, 9},
    {48, 9},
    {57, 26},
}};

// A record image of 82 bytes (a shorter image reads as if zero-filled).
struct PersonRecord {
  std::string bytes;

  std::string field(PersonField f) const;
  // The numeric value of a number field, rounded half away from zero.
  long number(PersonField f) const;
  char sex() const;
  // True when the marriage sequence character is above "1": a further record
  // of an individual for another marriage.
  bool is_further_marriage() const;
};

// The value of a decimal number at the start of TEXT: leading blanks are
// skipped, an optional sign and digits with an optional fraction follow;
// 0 when the text does not begin with a number.
double numeric_value(std::string_view text);
// numeric_value rounded to a whole number, halves away from zero, clamped to
// a range no caller can overflow.
long rounded_value(std::string_view text);

// The fields of one record as the package's tools write them.
struct PersonFields {
  int number = 0;
  char sex = ' ';
  int father = 0;
  int mother = 0;
  int spouse = 0;
  char marriage_sequence = '1';
  int marriage_place = 0;
  int birth_place = 0;
  int death_place = 0;
  std::string marriage_date;  // 9 characters, blank-padded or cut
  std::string birth_date;
  std::string death_date;
  std::string name;  // 26 characters, blank-padded or cut
};

// The 82-byte record: numbers as zero-padded decimal, texts padded with
// blanks or cut to their widths.
std::string encode_person_record(const PersonFields& fields);
// A 20-byte place record, blank-padded or cut.
std::string encode_place_record(std::string_view place_text);

}  // namespace lin
