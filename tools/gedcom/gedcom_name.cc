#include "gedcom/gedcom_name.h"

#include "console/text.h"
#include "gedcom/transliterate.h"

namespace lin {

namespace {

std::string collapsed(std::string_view text) {
  return collapse_blanks(text, " \t\n\r");
}

}  // namespace

std::string surname_first(const GedcomName& name) {
  std::string surname;
  std::string given;
  std::string_view value = name.value;
  std::size_t slash = value.find('/');
  if (slash != std::string_view::npos) {
    std::size_t end = value.find('/', slash + 1);
    if (end == std::string_view::npos) end = value.size();
    surname = collapsed(value.substr(slash + 1, end - slash - 1));
    std::string_view after =
        end < value.size() ? value.substr(end + 1) : std::string_view{};
    given = collapsed(std::string(value.substr(0, slash)) + " " +
                      std::string(after));
  } else if (!name.surname.empty() || !name.given.empty()) {
    surname = collapsed(name.surname);
    given = collapsed(name.given);
    if (given.empty()) {
      std::string whole = collapsed(value);
      std::size_t at =
          surname.empty() ? std::string::npos : whole.find(surname);
      if (at != std::string::npos) whole.erase(at, surname.size());
      given = collapsed(whole);
    }
  } else {
    given = collapsed(value);
  }
  if (surname.empty()) return given;
  if (given.empty()) return surname;
  return surname + ", " + given;
}

namespace {

std::string cut_to_width(std::string text) {
  if (text.size() <= static_cast<std::size_t>(kNameWidth)) return text;
  std::size_t comma = text.find(", ");
  std::size_t first_given_end = std::string::npos;
  if (comma != std::string::npos) {
    first_given_end = text.find(' ', comma + 2);
    if (first_given_end == std::string::npos) first_given_end = text.size();
  }
  std::size_t cut = kNameWidth;
  if (first_given_end != std::string::npos &&
      first_given_end <= static_cast<std::size_t>(kNameWidth)) {
    // Whole given names only: cut at the last blank that keeps it in width.
    std::size_t blank = text.rfind(' ', kNameWidth);
    if (blank != std::string::npos && blank >= first_given_end) cut = blank;
  }
  text.resize(cut);
  while (!text.empty() && (text.back() == ' ' || text.back() == ',')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

RecordName record_name(std::span<const GedcomName> names) {
  if (names.empty()) return {"(no name)", 0};
  const GedcomName* chosen = &names[0];
  std::string text = surname_first(*chosen);
  if (!has_latin_form(text)) {
    for (const GedcomName& variant : names.subspan(1)) {
      std::string candidate = surname_first(variant);
      if (!candidate.empty() && has_latin_form(candidate)) {
        text = candidate;
        break;
      }
    }
  }
  Cp437Text shown = transliterate(text);
  std::string result = cut_to_width(collapsed(shown.text));
  if (result.empty()) return {"(no name)", 0};
  return {result, shown.unknown};
}

}  // namespace lin
