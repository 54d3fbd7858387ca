// One 82-byte record of the individuals file LNACLE.DB1: its field table and
// every width and limit that follows from it, the reading of its fields, the
// short name the charts show, and the encoder and decoder the package's tools
// share.
#pragma once

#include <array>
#include <cstddef>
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
  PersonField field;
  int start;  // from 1
  int width;
};

// The one table of field positions: every reader and writer of a record
// goes through it, so a change of layout is an edit here.
inline constexpr std::array<FieldPosition, 14> kPersonFields = {{
    {PersonField::record_number, 1, 3},
    {PersonField::sex, 4, 1},
    {PersonField::father_number, 5, 3},
    {PersonField::mother_number, 8, 3},
    {PersonField::spouse_number, 11, 3},
    {PersonField::marriage_sequence, 14, 1},
    {PersonField::unused, 15, 3},
    {PersonField::marriage_place_record, 18, 4},
    {PersonField::birth_place_record, 22, 4},
    {PersonField::death_place_record, 26, 4},
    {PersonField::marriage_date, 30, 9},
    {PersonField::birth_date, 39, 9},
    {PersonField::death_date, 48, 9},
    {PersonField::name, 57, 26},
}};

// Each row stands at its field's place in the enumeration, and the rows
// cover the record from its first byte to its last without gap or overlap.
inline constexpr bool person_fields_tile_the_record() {
  int next = 1;
  for (std::size_t i = 0; i < kPersonFields.size(); ++i) {
    if (kPersonFields[i].field != static_cast<PersonField>(i)) return false;
    if (kPersonFields[i].start != next) return false;
    next += kPersonFields[i].width;
  }
  return next == kPersonRecordLength + 1;
}
static_assert(person_fields_tile_the_record());

inline constexpr const FieldPosition& field_position(PersonField f) {
  return kPersonFields[static_cast<std::size_t>(f)];
}

// The largest number the digits of field F hold: 999 for three.
inline constexpr int largest_number(PersonField f) {
  int n = 0;
  for (int i = 0; i < field_position(f).width; ++i) n = n * 10 + 9;
  return n;
}

// Individuals 1 to 999: the record number's three digits.
inline constexpr int kMaxIndividuals =
    largest_number(PersonField::record_number);
// Place records 1 to 9999: a place field's four digits.
inline constexpr int kMaxPlaces =
    largest_number(PersonField::birth_place_record);
// Records of one individual: the first and further marriages, as many as
// the marriage sequence's one digit counts (nine).
inline constexpr int kMaxMarriageRecords =
    largest_number(PersonField::marriage_sequence);
inline constexpr int kNameFieldWidth = field_position(PersonField::name).width;
inline constexpr int kDateFieldWidth =
    field_position(PersonField::birth_date).width;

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
  std::string marriage_date;  // kDateFieldWidth characters, blank-padded or cut
  std::string birth_date;
  std::string death_date;
  std::string name;  // kNameFieldWidth characters, blank-padded or cut
};

// The 82-byte record: numbers as zero-padded decimal, texts padded with
// blanks or cut to their widths.
std::string encode_person_record(const PersonFields& fields);
// The fields of one record image, read as every reader of a record reads
// them (a shorter image as if zero-filled).
PersonFields decode_person_fields(const PersonRecord& record);

// The name as the charts show it: NAME_FIELD cut before its first run of
// three blanks, which also removes the trailing blanks (the field's end
// counts as blanks). Zero bytes (the fill of a short last record) count as
// blanks, and read as blanks.
std::string short_name(std::string_view name_field);

// The record of nobody: every field before the dates reads 0, the dates and
// the name are blank.
std::string blank_person_record();
// A 20-byte place record, blank-padded or cut.
std::string encode_place_record(std::string_view place_text);

}  // namespace lin
