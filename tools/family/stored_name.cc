#include "family/stored_name.h"

#include "console/text.h"
#include "db/person_record.h"

namespace lin {

namespace {

// TEXT with each comma a blank, runs of blanks one and none at either end.
// One pass: every name of an import goes through here.
std::string tidy_part(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == ',') {
      blank = !out.empty();
    } else {
      if (blank) out += ' ';
      blank = false;
      out += c;
    }
  }
  return out;
}

NameParts parts_of(std::string_view field) {
  NameParts parts;
  std::size_t comma = field.find(',');
  if (comma == std::string_view::npos) {
    parts.given = tidy_part(field);
    return parts;
  }
  parts.surname = tidy_part(field.substr(0, comma));
  std::string_view rest = field.substr(comma + 1);
  std::size_t second = rest.find(',');
  if (second != std::string_view::npos) {
    parts.suffix = tidy_part(rest.substr(second + 1));
    rest = rest.substr(0, second);
  }
  parts.given = tidy_part(rest);
  return parts;
}

}  // namespace

NameParts split_stored_name(std::string_view field) {
  return parts_of(short_name(field));
}

std::string join_stored_name(const NameParts& parts) {
  const std::string surname = tidy_part(parts.surname);
  std::string given = tidy_part(parts.given);
  const std::string suffix = tidy_part(parts.suffix);
  if (!suffix.empty()) {
    if (surname.empty() || given.empty()) {
      given += given.empty() ? suffix : " " + suffix;
    } else {
      given += ", " + suffix;
    }
  }
  if (surname.empty()) return given;
  if (given.empty()) return surname;
  return surname + ", " + given;
}

std::string without_surname_marks(std::string_view part) {
  if (part.find('/') == std::string_view::npos) return std::string(part);
  std::string out(part);
  int depth = 0;
  for (char& c : out) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == '/' && depth == 0) c = ' ';
  }
  return collapse_blanks(out);
}

std::string tidy_stored_name(std::string_view text) {
  return join_stored_name(parts_of(text));
}

}  // namespace lin
