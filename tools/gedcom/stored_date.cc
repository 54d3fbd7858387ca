#include "gedcom/stored_date.h"

#include "console/text.h"

namespace lin {

namespace {

using Kind = StoredDate::Kind;

constexpr auto kStoredWords = qualifier_words_read_in<kStoredDate>();

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool is_blank(char c) { return c == ' ' || c == '\0' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

void skip_blanks(std::string_view text, std::size_t* at) {
  while (*at < text.size() && is_blank(text[*at])) ++*at;
}

// A run of at most MAX digits at *AT; -1 when there is none or it is
// longer.
int digits_at(std::string_view text, std::size_t* at, std::size_t max) {
  std::size_t start = *at;
  int value = 0;
  while (*at < text.size() && is_digit(text[*at])) {
    value = value * 10 + (text[*at] - '0');
    ++*at;
  }
  std::size_t count = *at - start;
  if (count == 0 || count > max) return -1;
  return value;
}

// [day] [month] year in capitals, blanks between them optional.
bool read_plain_date(std::string_view text, StoredDate* out) {
  std::size_t at = 0;
  skip_blanks(text, &at);
  int first = -1;
  if (at < text.size() && is_digit(text[at])) {
    first = digits_at(text, &at, 4);
    if (first < 0) return false;
    skip_blanks(text, &at);
    if (at == text.size()) {  // a year alone
      if (first == 0) return false;
      out->year = first;
      return true;
    }
    if (first < 1 || first > 31) return false;
  }
  std::size_t letters = at;
  while (at < text.size() && is_letter(text[at])) ++at;
  std::string_view word = text.substr(letters, at - letters);
  if (!word.empty() && word.back() == '.') word.remove_suffix(1);
  // A record keeps three letters of a month, the first three of a French
  // one, so VEND and VENT are both "Ven": it reads as the first.
  const Month* month = nullptr;
  for (const Month& m : kMonths) {
    if (word == m.code || (m.code.size() == 4 && word == m.code.substr(0, 3))) {
      month = &m;
      break;
    }
  }
  if (month == nullptr) return false;
  if (at < text.size() && text[at] == '.') ++at;
  skip_blanks(text, &at);
  int year = digits_at(text, &at, 4);
  skip_blanks(text, &at);
  if (year <= 0 || at != text.size()) return false;
  out->day = first > 0 ? first : 0;
  out->month = std::string(month->code);
  out->calendar = month->calendar;
  out->year = year;
  return true;
}

// "1880-1890", the importer's form of a range of years.
bool read_year_range(std::string_view text, StoredDate* out) {
  std::size_t at = 0;
  int low = digits_at(text, &at, 4);
  skip_blanks(text, &at);
  if (low <= 0 || at >= text.size() || text[at] != '-') return false;
  ++at;
  skip_blanks(text, &at);
  int high = digits_at(text, &at, 4);
  if (high <= 0 || at != text.size()) return false;
  out->kind = Kind::kRange;
  out->year = low;
  out->later_year = high;
  return true;
}

// The year characters 6 to 9 of FIELD hold, or 0.
int year_in_place(std::string_view field) {
  if (field.size() < 9) return 0;
  std::string_view digits = trimmed(field.substr(5, 4));
  std::size_t at = 0;
  int year = digits_at(digits, &at, 4);
  return year > 0 && at == digits.size() ? year : 0;
}

std::string year_text(int year) { return std::to_string(year); }

std::string calendar_escape(DateCalendar calendar, GedcomVersion version) {
  bool v7 = version == GedcomVersion::k70;
  switch (calendar) {
    case DateCalendar::kHebrew:
      return v7 ? "HEBREW " : "@#DHEBREW@ ";
    case DateCalendar::kFrench:
      return v7 ? "FRENCH_R " : "@#DFRENCH R@ ";
    case DateCalendar::kGregorian:
      break;
  }
  return "";
}

std::string plain_date(const StoredDate& d, GedcomVersion version) {
  std::string out = calendar_escape(d.calendar, version);
  if (d.day > 0) out += std::to_string(d.day) + " ";
  if (!d.month.empty()) out += d.month + " ";
  return out + year_text(d.year);
}

// TEXT after GEDCOM's keyword for KIND and a blank ("ABT 1890").
std::string after_keyword(Kind kind, const std::string& text) {
  const std::string_view keyword = gedcom_keyword(kind);
  std::string out;
  out.reserve(keyword.size() + 1 + text.size());
  out.append(keyword);
  out += ' ';
  out += text;
  return out;
}

// A 5.5.1 phrase cannot hold the brackets that close it, and its "@" is
// doubled as in every 5.5.1 value; a 7.0 PHRASE is a line of its own.
std::string phrase_text(std::string_view text, GedcomVersion version) {
  if (version == GedcomVersion::k70) return std::string(text);
  std::string out;
  for (char c : text) {
    if (c == '(') c = '[';
    if (c == ')') c = ']';
    if (c == '@') out += '@';
    out += c;
  }
  return out;
}

}  // namespace

StoredDate read_stored_date(std::string_view field) {
  StoredDate out;
  std::string_view text = trimmed(field);
  if (text.empty()) return out;
  std::string caps = to_ascii_upper(text);
  std::string_view rest = caps;
  if (read_year_range(rest, &out)) return out;

  Kind kind = Kind::kExact;
  // No qualifier begins with a digit, and most dates do.
  for (const QualifierWord& q : kStoredWords) {
    if (is_digit(rest.front())) break;
    if (rest.substr(0, q.word.size()) != q.word) continue;
    std::size_t after = q.word.size();
    if (after < rest.size() && rest[after] == '.') ++after;
    if (after < rest.size() && is_letter(rest[after])) continue;
    kind = q.kind;
    rest.remove_prefix(after);
    break;
  }
  StoredDate date;
  date.kind = kind;
  if (read_plain_date(rest, &date) &&
      (kind != Kind::kBeforeEra || date.calendar == DateCalendar::kGregorian)) {
    return date;
  }
  return phrase_date(field);
}

StoredDate phrase_date(std::string_view field) {
  StoredDate out;
  out.kind = Kind::kPhrase;
  out.phrase = std::string(trimmed(field));
  out.year = year_in_place(field);
  return out;
}

GedcomDateValue gedcom_date(const StoredDate& d, GedcomVersion version) {
  const bool v7 = version == GedcomVersion::k70;
  switch (d.kind) {
    case Kind::kNone:
    case Kind::kExact:
    case Kind::kInterpreted:
    case Kind::kChristening:
    case Kind::kBurial:
      return {plain_date(d, version), ""};
    case Kind::kAbout:
    case Kind::kCalculated:
    case Kind::kEstimated:
    case Kind::kBefore:
    case Kind::kAfter:
    case Kind::kFrom:
    case Kind::kTo:
      return {after_keyword(d.kind, plain_date(d, version)), ""};
    case Kind::kRange:
      return {after_keyword(d.kind, year_text(d.year) + " AND " +
                                        year_text(d.later_year)),
              ""};
    case Kind::kBeforeEra:
      return {plain_date(d, version) + (v7 ? " BCE" : " B.C."), ""};
    case Kind::kPhrase:
      break;
  }
  std::string phrase = phrase_text(d.phrase, version);
  if (v7) return {d.year > 0 ? year_text(d.year) : "", phrase};
  if (d.year > 0) {
    return {after_keyword(Kind::kInterpreted,
                          year_text(d.year) + " (" + phrase + ")"),
            ""};
  }
  return {"(" + phrase + ")", ""};
}

}  // namespace lin
