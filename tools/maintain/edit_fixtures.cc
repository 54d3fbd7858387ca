#include "maintain/edit_fixtures.h"

#include <cassert>
#include <cstdio>

#include "console/text.h"

namespace lin {

namespace {

// Every digit, even past WIDTH, so that the size check below sees a number
// too wide for its field.
std::string zero_padded(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

}  // namespace

std::string stored_record(const PersonSpec& p) {
  std::string r =
      zero_padded(p.number, 3) + p.sex + zero_padded(p.father, 3) +
      zero_padded(p.mother, 3) + zero_padded(p.spouse, 3) +
      p.marriage_sequence + "   " + zero_padded(p.marriage_place, 4) +
      zero_padded(p.birth_place, 4) + zero_padded(p.death_place, 4) +
      pad_or_cut(p.marriage_date, 9) + pad_or_cut(p.birth_date, 9) +
      pad_or_cut(p.death_date, 9) + pad_or_cut(p.name, 26);
  assert(r.size() == 82);
  return r;
}

std::string stored_individuals(const std::vector<PersonSpec>& people) {
  std::string bytes;
  for (const PersonSpec& p : people) bytes += stored_record(p);
  return bytes;
}

std::string stored_places(const std::vector<std::string>& places) {
  std::string bytes;
  for (const std::string& p : places) bytes += pad_or_cut(p, 20);
  return bytes;
}

}  // namespace lin
