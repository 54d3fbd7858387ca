/*
 * Test records start as blank strings whose fields are overwritten at the positions the field
 * table gives, then are joined without separators into whole files. Both put overloads end in the
 * text one, which fits the value to the field's width, so a record keeps its length. patch_bytes
 * works on a file already written, reading it whole and writing it back whole.
 */
#include "support/person_records.h"

#include "console/text.h"
#include "db/person_record.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

// Writes TEXT into field F of RECORD, blank-padded or cut.
void put(std::string& record, PersonField f, const std::string& text) {
  const FieldPosition& p = field_position(f);
  // Field starts count from 1, string offsets from 0.
  record.replace(p.start - 1, p.width, pad_or_cut(text, p.width));
}

// VALUE right-aligned with leading blanks, as older files hold numbers.
void put(std::string& record, PersonField f, int value) {
  std::string digits = std::to_string(value);
  const std::size_t width = field_position(f).width;
  // In a field of width 3, 7 becomes two blanks and a 7; a number with too many digits is cut by
  // the text overload.
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  put(record, f, digits);
}

}  // namespace

std::string make_person_record(const PersonSpec& p) {
  std::string r(kPersonRecordLength, ' ');
  put(r, PersonField::record_number, p.number);
  // Passed as a string because a bare char would choose the int overload and write its code, 49
  // for '1'.
  put(r, PersonField::sex, std::string(1, p.sex));
  put(r, PersonField::father_number, p.father);
  put(r, PersonField::mother_number, p.mother);
  put(r, PersonField::spouse_number, p.spouse);
  put(r, PersonField::marriage_sequence, std::string(1, p.marriage_sequence));
  put(r, PersonField::marriage_place_record, p.marriage_place);
  put(r, PersonField::birth_place_record, p.birth_place);
  put(r, PersonField::death_place_record, p.death_place);
  put(r, PersonField::marriage_date, p.marriage_date);
  put(r, PersonField::birth_date, p.birth_date);
  put(r, PersonField::death_date, p.death_date);
  put(r, PersonField::name, p.name);
  return r;
}

void make_individuals_file(const std::vector<PersonSpec>& people) {
  std::string bytes;
  // The number inside a record comes from its spec, not from its position, so a test can make the
  // two disagree.
  for (const auto& p : people) bytes += make_person_record(p);
  write_file("LNACLE.DB1", bytes);
}

void make_place_file(const std::vector<std::string>& places) {
  std::string bytes;
  for (const auto& p : places) bytes += pad_or_cut(p, kPlaceRecordLength);
  write_file("LNACLE.DB2", bytes);
}

void patch_bytes(const std::string& file, int record, int byte,
                 const std::string& t, int record_length) {
  std::string bytes = read_file(file);
  // Record 2, byte 3 with 82-byte records gives 82 + 2 = offset 84.
  std::size_t at = static_cast<std::size_t>(record - 1) * record_length +
                   static_cast<std::size_t>(byte - 1);
  if (bytes.size() < at + t.size()) bytes.resize(at + t.size(), ' ');
  bytes.replace(at, t.size(), t);
  write_file(file, bytes);
}

}  // namespace lin
