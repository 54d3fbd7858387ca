#include "db/person_record.h"

#include <cmath>

#include "console/text.h"

namespace lin {

namespace {

// Writes TEXT into field F of RECORD, padded with blanks or cut.
void put_text(std::string& record, PersonField f, std::string_view text) {
  const FieldPosition& p = field_position(f);
  record.replace(p.start - 1, p.width, pad_or_cut(text, p.width));
}

void put_number(std::string& record, PersonField f, long value) {
  const FieldPosition& p = field_position(f);
  record.replace(p.start - 1, p.width, zero_padded(value, p.width));
}

}  // namespace

std::string PersonRecord::field(PersonField f) const {
  const FieldPosition& p = field_position(f);
  std::string out(p.width, '\0');
  for (int i = 0; i < p.width; ++i) {
    std::size_t at = static_cast<std::size_t>(p.start - 1 + i);
    if (at < bytes.size()) out[i] = bytes[at];
  }
  return out;
}

long PersonRecord::number(PersonField f) const {
  return rounded_value(field(f));
}

char PersonRecord::sex() const { return field(PersonField::sex)[0]; }

bool PersonRecord::is_further_marriage() const {
  return static_cast<unsigned char>(field(PersonField::marriage_sequence)[0]) >
         static_cast<unsigned char>('1');
}

double numeric_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  double value = 0;
  bool any = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < 1e15) value = value * 10 + (text[i] - '0');
    any = true;
  }
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      value += (text[i] - '0') * scale;
      scale /= 10;
      any = true;
    }
  }
  if (!any) return 0;
  return negative ? -value : value;
}

long rounded_value(std::string_view text) {
  // The numbers of a record are plain digits: read those directly.
  if (!text.empty() && text.size() <= 9) {
    long n = 0;
    std::size_t i = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) n = n * 10 + (text[i] - '0');
    if (i == text.size()) return n;
  }
  double v = numeric_value(text);
  double r = std::round(v);  // halves away from zero
  if (r > 1e9) return 1000000000L;
  if (r < -1e9) return -1000000000L;
  return static_cast<long>(r);
}

std::string encode_person_record(const PersonFields& f) {
  std::string out(kPersonRecordLength, ' ');
  put_number(out, PersonField::record_number, f.number);
  put_text(out, PersonField::sex, std::string_view(&f.sex, 1));
  put_number(out, PersonField::father_number, f.father);
  put_number(out, PersonField::mother_number, f.mother);
  put_number(out, PersonField::spouse_number, f.spouse);
  put_text(out, PersonField::marriage_sequence,
           std::string_view(&f.marriage_sequence, 1));
  put_number(out, PersonField::marriage_place_record, f.marriage_place);
  put_number(out, PersonField::birth_place_record, f.birth_place);
  put_number(out, PersonField::death_place_record, f.death_place);
  put_text(out, PersonField::marriage_date, f.marriage_date);
  put_text(out, PersonField::birth_date, f.birth_date);
  put_text(out, PersonField::death_date, f.death_date);
  put_text(out, PersonField::name, f.name);
  return out;
}

PersonFields decode_person_fields(const PersonRecord& r) {
  // Plain digits, as the package writes them, are read directly; anything
  // else (blanks, a sign, a fraction) the way every reader of a record does.
  auto number = [&r](PersonField f) {
    const FieldPosition& p = field_position(f);
    const std::size_t start = static_cast<std::size_t>(p.start - 1);
    if (r.bytes.size() >= start + p.width) {
      int value = 0;
      bool digits = true;
      for (int i = 0; i < p.width && digits; ++i) {
        const char c = r.bytes[start + i];
        digits = is_digit(c);
        value = value * 10 + (c - '0');
      }
      if (digits) return value;
    }
    return static_cast<int>(r.number(f));
  };
  auto text = [&r](PersonField f) {
    const FieldPosition& p = field_position(f);
    const std::size_t start = static_cast<std::size_t>(p.start - 1);
    if (r.bytes.size() >= start + p.width)
      return r.bytes.substr(start, static_cast<std::size_t>(p.width));
    return r.field(f);
  };
  PersonFields f;
  f.number = number(PersonField::record_number);
  f.sex = r.sex();
  f.father = number(PersonField::father_number);
  f.mother = number(PersonField::mother_number);
  f.spouse = number(PersonField::spouse_number);
  f.marriage_sequence = text(PersonField::marriage_sequence)[0];
  f.marriage_place = number(PersonField::marriage_place_record);
  f.birth_place = number(PersonField::birth_place_record);
  f.death_place = number(PersonField::death_place_record);
  f.marriage_date = text(PersonField::marriage_date);
  f.birth_date = text(PersonField::birth_date);
  f.death_date = text(PersonField::death_date);
  f.name = text(PersonField::name);
  return f;
}

std::string short_name(std::string_view name_field) {
  std::size_t blanks = 0;  // in a row, up to I
  std::size_t i = 0;
  for (; i < name_field.size() && blanks < 3; ++i) {
    blanks = name_field[i] == ' ' || name_field[i] == '\0' ? blanks + 1 : 0;
  }
  return zero_bytes_as_blanks(std::string(name_field.substr(0, i - blanks)));
}

std::string blank_person_record() {
  const FieldPosition& first_text = field_position(PersonField::marriage_date);
  std::string out(kPersonRecordLength, ' ');
  out.replace(0, first_text.start - 1, first_text.start - 1, '0');
  return out;
}

std::string encode_place_record(std::string_view place_text) {
  return pad_or_cut(place_text, kPlaceRecordLength);
}

}  // namespace lin
