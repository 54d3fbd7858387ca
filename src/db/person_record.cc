#include "db/person_record.h"

#include <cassert>
#include <cmath>

namespace lin {

namespace {

const FieldPosition& position(PersonField f) {
  return kPersonFields[static_cast<std::size_t>(f)];
}

std::string fixed_width(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  out.resize(width, ' ');
  return out;
}

void append_fixed_width(std::string& out, std::string_view text,
                        std::size_t width) {
  text = text.substr(0, width);
  out.append(text);
  out.append(width - text.size(), ' ');
}

// Appends the last WIDTH digits of VALUE (0 for a negative one), with
// leading zeros.
void append_zero_padded(std::string& out, long value, std::size_t width) {
  if (value < 0) value = 0;
  out.append(width, '0');
  const std::size_t start = out.size() - width;
  for (std::size_t i = out.size(); i > start && value > 0; value /= 10)
    out[--i] = static_cast<char>('0' + value % 10);
}

}  // namespace

std::string PersonRecord::field(PersonField f) const {
  const FieldPosition& p = position(f);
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
  double v = numeric_value(text);
  double r = std::round(v);  // halves away from zero
  if (r > 1e9) return 1000000000L;
  if (r < -1e9) return -1000000000L;
  return static_cast<long>(r);
}

std::string encode_person_record(const PersonFields& f) {
  std::string out;
  out.reserve(kPersonRecordLength);
  append_zero_padded(out, f.number, 3);
  out += f.sex;
  append_zero_padded(out, f.father, 3);
  append_zero_padded(out, f.mother, 3);
  append_zero_padded(out, f.spouse, 3);
  out += f.marriage_sequence;
  out += "   ";
  append_zero_padded(out, f.marriage_place, 4);
  append_zero_padded(out, f.birth_place, 4);
  append_zero_padded(out, f.death_place, 4);
  append_fixed_width(out, f.marriage_date, 9);
  append_fixed_width(out, f.birth_date, 9);
  append_fixed_width(out, f.death_date, 9);
  append_fixed_width(out, f.name, 26);
  assert(out.size() == static_cast<std::size_t>(kPersonRecordLength));
  return out;
}

std::string encode_place_record(std::string_view place_text) {
  return fixed_width(place_text, kPlaceRecordLength);
}

}  // namespace lin
