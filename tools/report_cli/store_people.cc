#include "report_cli/store_people.h"

#include <cctype>
#include <string_view>

#include "family/stored_name.h"
#include "text/transliterate.h"
#include "store/record_io.h"

namespace lin {

namespace {

std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + " " + b;
}

char sex_code(const std::string& sex) {
  if (sex.empty()) return ' ';
  if (sex[0] == 'M' || sex[0] == 'm') return '1';
  if (sex[0] == 'F' || sex[0] == 'f') return '2';
  return ' ';
}

// The date of the first event tagged TAG, "" when there is none.
std::string date_of(const StoreRecord& r, std::string_view tag) {
  for (const Event& e : r.events) {
    if (e.tag == tag && e.parent == 0) return e.date;
  }
  return "";
}

bool is_month(std::string_view word) {
  static constexpr std::string_view kMonths[] = {
      "JAN",  "FEB",  "MAR",  "APR",  "MAY",  "JUN",  "JUL",  "AUG",
      "SEP",  "OCT",  "NOV",  "DEC",  "VEND", "BRUM", "FRIM", "NIVO",
      "PLUV", "VENT", "GERM", "FLOR", "PRAI", "MESS", "THER", "FRUC",
      "COMP", "TSH",  "CSH",  "KSL",  "TVT",  "SHV",  "ADR",  "ADS",
      "NSN",  "IYR",  "SVN",  "TMZ",  "AAV",  "ELL"};
  std::string upper(word);
  for (char& c : upper) c = static_cast<char>(std::toupper(c));
  for (std::string_view m : kMonths) {
    if (upper == m) return true;
  }
  return false;
}

// DATE with its days, months and calendar escapes left out and its
// keywords in small letters: "BEF 12 MAR 1890" -> "bef 1890"; a phrase
// alone gives "?".
std::string years_of(const std::string& date) {
  std::string out;
  std::size_t at = 0;
  bool any_year = false;
  while (at < date.size()) {
    while (at < date.size() && date[at] == ' ') ++at;
    std::size_t end = at;
    if (at < date.size() && date[at] == '(') {
      end = date.find(')', at);
      end = end == std::string::npos ? date.size() : end + 1;
      at = end;
      continue;
    }
    while (end < date.size() && date[end] != ' ') ++end;
    const std::string_view word(date.data() + at, end - at);
    at = end;
    if (word.empty() || word.front() == '@' || is_month(word)) continue;
    const bool digits =
        std::isdigit(static_cast<unsigned char>(word.front())) != 0;
    // A day is a number of one or two digits; a year has more, or a slash.
    if (digits && word.size() <= 2) continue;
    std::string piece(word);
    if (digits) {
      any_year = true;
    } else {
      for (char& c : piece) c = static_cast<char>(std::tolower(c));
    }
    if (!out.empty()) out += ' ';
    out += piece;
  }
  if (!any_year) return date.empty() ? "" : "?";
  return out;
}

}  // namespace

std::string full_name(const Name& name) {
  NameParts parts;
  parts.surname = joined(name.surname_prefix, name.surname);
  parts.given = joined(name.name_prefix, name.given);
  parts.suffix = name.suffix;
  if (parts.surname.empty() && parts.given.empty()) {
    // Only the value: "Given /Surname/ Suffix".
    const std::string& v = name.value;
    const std::size_t open = v.find('/');
    const std::size_t close =
        open == std::string::npos ? std::string::npos : v.find('/', open + 1);
    if (open == std::string::npos) {
      parts.given = v;
    } else {
      parts.given = v.substr(0, open);
      parts.surname = close == std::string::npos
                          ? v.substr(open + 1)
                          : v.substr(open + 1, close - open - 1);
      if (close != std::string::npos && parts.suffix.empty()) {
        parts.suffix = v.substr(close + 1);
      }
    }
  }
  std::string text = join_stored_name(parts);
  return text.empty() ? "(no name)" : text;
}

std::optional<StorePerson> read_store_person(Store& store, RecordId id) {
  const std::optional<StoreRecord> r = read_brief_record(store, id);
  if (!r || r->kind != RecordKind::kPerson) return std::nullopt;
  StorePerson p;
  p.id = id;
  p.xref = r->xref;
  p.sex = sex_code(r->sex);
  p.birth = date_of(*r, "BIRT");
  p.death = date_of(*r, "DEAT");
  const Name* first = nullptr;
  for (const Name& n : r->names) {
    if (n.parent == 0 && n.tag == "NAME" &&
        (first == nullptr || n.position < first->position)) {
      first = &n;
    }
  }
  if (first == nullptr) {
    p.name = p.report_name = "(no name)";
    return p;
  }
  p.name = full_name(*first);
  std::string shown = p.name;
  if (!has_latin_form(shown)) {
    for (const Name& variant : r->names) {
      if (variant.parent == first->sid && has_latin_form(full_name(variant))) {
        shown = full_name(variant);
        break;
      }
    }
  }
  p.report_name = transliterate(shown).text;
  return p;
}

std::string life_years(const std::string& birth, const std::string& death) {
  const std::string from = years_of(birth), to = years_of(death);
  if (from.empty() && to.empty()) return "";
  return from + "-" + to;
}

}  // namespace lin
