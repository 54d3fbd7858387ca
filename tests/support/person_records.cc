#include "support/person_records.h"

#include <cassert>
#include <cstdio>

#include "support/temp_folder.h"

namespace lin {

namespace {

std::string num(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%*d", width, value);
  return std::string(buf).substr(0, width);
}

std::string text(const std::string& t, std::size_t width) {
  std::string out = t.substr(0, width);
  out.resize(width, ' ');
  return out;
}

}  // namespace

std::string make_person_record(const PersonSpec& p) {
  std::string r = num(p.number, 3) + p.sex + num(p.father, 3) +
                  num(p.mother, 3) + num(p.spouse, 3) + p.marriage_sequence +
                  "   " + num(p.marriage_place, 4) + num(p.birth_place, 4) +
                  num(p.death_place, 4) + text(p.marriage_date, 9) +
                  text(p.birth_date, 9) + text(p.death_date, 9) +
                  text(p.name, 26);
  assert(r.size() == 82);
  return r;
}

void make_individuals_file(const std::vector<PersonSpec>& people) {
  std::string bytes;
  for (const auto& p : people) bytes += make_person_record(p);
  write_file("LNACLE.DB1", bytes);
}

void make_place_file(const std::vector<std::string>& places) {
  std::string bytes;
  for (const auto& p : places) bytes += text(p, 20);
  write_file("LNACLE.DB2", bytes);
}

void patch_bytes(const std::string& file, int record, int byte,
                 const std::string& t, int record_length) {
  std::string bytes = read_file(file);
  std::size_t at = static_cast<std::size_t>(record - 1) * record_length +
                   static_cast<std::size_t>(byte - 1);
  if (bytes.size() < at + t.size()) bytes.resize(at + t.size(), ' ');
  bytes.replace(at, t.size(), t);
  write_file(file, bytes);
}

}  // namespace lin
