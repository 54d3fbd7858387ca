#include "family/stored_name.h"

#include "console/text.h"

namespace lin {

namespace {

std::string tidy_part(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == ',') c = ' ';
  }
  return collapse_blanks(out);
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
  std::size_t run = field.find("   ");
  if (run != std::string_view::npos) field = field.substr(0, run);
  return parts_of(field);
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
  std::string out(part);
  int depth = 0;
  bool changed = false;
  for (char& c : out) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == '/' && depth == 0) {
      c = ' ';
      changed = true;
    }
  }
  return changed ? collapse_blanks(out) : out;
}

std::string tidy_stored_name(std::string_view text) {
  return join_stored_name(parts_of(text));
}

}  // namespace lin
