#include "gedcom/export_values.h"

#include "console/cp437.h"
#include "gedcom/utf8.h"

namespace lin {

namespace {

std::string_view charts_name(std::string_view field) {
  std::size_t run = field.find("   ");
  return run == std::string_view::npos ? field : field.substr(0, run);
}

// TEXT without the one blank a tidy text may have at either end.
std::string trimmed(std::string_view text) {
  if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

}  // namespace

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
        append_utf8(out, u);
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
  std::string name = gedcom_text(charts_name(field));
  if (name.empty() || name == "(no name)") return out;
  std::size_t comma = name.find(',');
  if (comma == std::string::npos) {
    out.given = name;
  } else {
    // NAME is tidy: a part has at most one blank at either end.
    std::string_view whole = name;
    out.surname = trimmed(whole.substr(0, comma));
    std::string_view rest = whole.substr(comma + 1);
    std::size_t second = rest.find(',');
    if (second != std::string_view::npos) {
      out.suffix = trimmed(rest.substr(second + 1));
      rest = rest.substr(0, second);
    }
    out.given = trimmed(rest);
  }
  std::string value = out.given;
  if (!out.surname.empty()) {
    value += (value.empty() ? "/" : " /") + out.surname + "/";
  }
  if (!out.suffix.empty()) value += (value.empty() ? "" : " ") + out.suffix;
  out.value = value;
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
