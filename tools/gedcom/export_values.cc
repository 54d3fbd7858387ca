#include "gedcom/export_values.h"

#include "console/cp437.h"
#include "console/utf8.h"
#include "family/stored_name.h"

namespace lin {

std::string gedcom_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == 0 || byte == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (byte > 0x20 && byte < 0x7F) {
      out += c;
    } else {
      char32_t u = cp437_to_unicode(byte);
      if (u == 0xA0 || u == ' ') {
        if (!out.empty() && out.back() != ' ') out += ' ';
      } else {
        put_utf8(out, u);
      }
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string escaped_value(std::string_view value, GedcomVersion version) {
  if (value.find('@') == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '@' && (version == GedcomVersion::k551 || i == 0)) {
      out += '@';
    }
    out += value[i];
  }
  return out;
}

GedcomPersonName gedcom_name(std::string_view field) {
  GedcomPersonName out;
  NameParts parts = split_stored_name(field);
  out.surname = gedcom_text(parts.surname);
  out.given = gedcom_text(parts.given);
  out.suffix = gedcom_text(parts.suffix);
  if (out.surname.empty() && out.suffix.empty() &&
      (out.given.empty() || out.given == "(no name)")) {
    return {};
  }
  // The value's own slashes mark the surname: one a part holds (typed in
  // the editor) is a blank there, the part kept whole in its piece.
  auto in_value = [](const std::string& part) {
    return part.find('/') == std::string::npos ? part
                                               : without_surname_marks(part);
  };
  std::string& value = out.value;
  value.reserve(out.given.size() + out.surname.size() + out.suffix.size() + 4);
  value = in_value(out.given);
  if (!out.surname.empty()) {
    value += value.empty() ? "/" : " /";
    value += in_value(out.surname);
    value += '/';
  }
  if (!out.suffix.empty()) {
    if (!value.empty()) value += ' ';
    value += in_value(out.suffix);
  }
  return out;
}

std::string gedcom_sex(char sex, GedcomVersion version) {
  switch (sex) {
    case '1':
      return "M";
    case '2':
      return "F";
    case ' ':
    case '\0':
    case '0':
    case '?':
      return "U";
    default:
      return version == GedcomVersion::k70 ? "X" : "U";
  }
}

}  // namespace lin
