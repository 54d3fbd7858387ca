#include "gedcom/gedcom_date.h"

#include <algorithm>
#include <vector>

#include "console/text.h"
#include "dates/date_vocabulary.h"

namespace lin {

namespace {

enum class Calendar { kGregorian, kJulian, kHebrew, kFrench, kOther };

struct DatePart {
  int day = 0;
  std::string month;  // three letters, first capital; "" for none
  int year = 0;
  int year_digits = 0;  // as written: "74" has two
  bool before_era = false;
};

// The words of a date. They are views into TEXT, which a short date keeps
// inside the string object itself: so the words are filled in place and
// never copied or moved.
struct DateWords {
  DateWords() = default;
  DateWords(const DateWords&) = delete;
  DateWords& operator=(const DateWords&) = delete;
  std::string text;
  std::vector<std::string_view> words;
};

// TEXT split at blanks into OUT.words.
void split_words(DateWords& out) {
  out.words.reserve(6);
  std::string_view text = out.text;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    out.words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

// Words of VALUE in capitals, without phrases in parentheses and with the
// calendar escapes of 5.5 ("@#DJULIAN@") turned into 7.0 calendar words.
void date_words(std::string_view value, DateWords& out) {
  // The common dates are plain words of letters and digits: split at once.
  bool plain = value.size() <= 40;
  for (char c : value) {
    if (c == '(' || c == '@' || c == '\t' || c == '\n' || c == '\r') {
      plain = false;
      break;
    }
  }
  if (plain) {
    out.text = to_ascii_upper(value);
    split_words(out);
    return;
  }
  std::string text = to_ascii_upper(value);
  std::string clean;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '(') ++depth;
    if (depth > 0) {
      if (c == ')') --depth;
      clean += ' ';
      continue;
    }
    if (c == '@' && text.compare(i, 3, "@#D") == 0) {
      std::size_t end = text.find('@', i + 3);
      if (end == std::string::npos) end = text.size() - 1;
      std::string name = text.substr(i + 3, end - i - 3);
      if (name == "FRENCH R") name = "FRENCH_R";
      clean += ' ' + name + ' ';
      i = end;
      continue;
    }
    clean += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
  }
  out.text = std::move(clean);
  split_words(out);
}

int number_of(std::string_view w) {
  int n = 0;
  for (char c : w) n = n * 10 + (c - '0');
  return n;
}

// The month named by WORD in CALENDAR, as a record keeps it, or "": by its
// code, and a Gregorian (or Julian) month also by its name.
std::string month_of(std::string_view word, Calendar calendar) {
  if (!word.empty() && word.back() == '.') word.remove_suffix(1);
  if (word.empty()) return "";
  const DateCalendar months =
      calendar == Calendar::kHebrew   ? DateCalendar::kHebrew
      : calendar == Calendar::kFrench ? DateCalendar::kFrench
                                      : DateCalendar::kGregorian;
  for (const Month& m : months_of(months)) {
    if (word == m.code || word == m.name) {
      return stored_month(m.code);
    }
  }
  return "";
}

bool is_calendar_word(std::string_view w, Calendar* calendar) {
  if (w == "GREGORIAN")
    *calendar = Calendar::kGregorian;
  else if (w == "JULIAN")
    *calendar = Calendar::kJulian;
  else if (w == "HEBREW")
    *calendar = Calendar::kHebrew;
  else if (w == "FRENCH_R")
    *calendar = Calendar::kFrench;
  else if (w == "ROMAN" || w == "UNKNOWN")
    *calendar = Calendar::kOther;
  else
    return false;
  return true;
}

bool is_era_word(std::string_view w) {
  return qualifier_named(w, kGedcomEra) == DateKind::kBeforeEra;
}

// YEAR written with its last DIGITS digits only, completed from FULL: the
// first year from FULL on that ends so ("1671", "74" -> 1674; "1699", "00"
// -> 1700).
int completed_year(int full, int year, int digits) {
  int step = 1;
  for (int i = 0; i < digits; ++i) step *= 10;
  int completed = full - full % step + year;
  if (completed < full) completed += step;
  return completed;
}

// A year word: up to four digits, perhaps with the second year of a dual
// date ("1690/91"). The second is kept: the year as the change of calendar
// counts it.
bool year_of(std::string_view w, int* year, int* year_digits) {
  std::string_view digits = w.substr(0, w.find('/'));
  if (!all_digits(digits) || digits.size() > 4) return false;
  *year = number_of(digits);
  *year_digits = static_cast<int>(digits.size());
  if (digits.size() < w.size()) {
    std::string_view second = w.substr(digits.size() + 1);
    if (!all_digits(second) || second.size() > 4) return false;
    int later = number_of(second);
    if (second.size() < digits.size()) {
      later = completed_year(*year, later, static_cast<int>(second.size()));
    }
    if (later >= *year) *year = later;
  }
  return *year > 0;
}

// One date of WORDS from *AT: [calendar] [[day] month] year [era].
bool read_date(const std::vector<std::string_view>& words, std::size_t* at,
               DatePart* out) {
  std::size_t i = *at;
  Calendar calendar = Calendar::kGregorian;
  if (i < words.size() && is_calendar_word(words[i], &calendar)) ++i;
  DatePart d;
  std::size_t left = words.size() - i;
  auto is_end_word = [](std::string_view w) { return w == "AND" || w == "TO"; };
  std::size_t n = 0;  // words of this date before the year
  while (n < left && n < 3 && !is_end_word(words[i + n]) &&
         !is_era_word(words[i + n])) {
    ++n;
  }
  if (n == 0) return false;
  // The last of these words is the year; before it a month, before that a
  // day.
  std::string_view year_word = words[i + n - 1];
  if (!year_of(year_word, &d.year, &d.year_digits)) return false;
  if (n >= 2) {
    d.month = month_of(words[i + n - 2], calendar);
    if (d.month.empty()) return false;
  }
  if (n == 3) {
    std::string_view day = words[i];
    if (!all_digits(day) || day.size() > 2) return false;
    d.day = number_of(day);
    if (d.day < 1 || d.day > 31) return false;
  }
  i += n;
  if (i < words.size() && is_era_word(words[i])) {
    d.before_era = true;
    ++i;
  }
  *at = i;
  *out = d;
  return true;
}

// Four digits always: the charts that show only the year read these four.
std::string year_text(int year) {
  std::string digits = std::to_string(year);
  return std::string(4 - digits.size(), '0') + digits;
}

std::string exact_text(const DatePart& d) {
  std::string head = "     ";
  if (!d.month.empty()) {
    std::string day = d.day > 0 ? std::to_string(d.day) : "";
    head = std::string(2 - day.size(), ' ') + day + d.month;
  }
  return head + year_text(d.year);
}

// Forms that are not GEDCOM dates but common in files: 1890-03-12 and
// 12.03.1890.
bool read_numeric_date(std::string_view value, DatePart* out) {
  std::string v(value);
  auto digits_at = [&](std::size_t pos, std::size_t count) {
    if (pos + count > v.size()) return false;
    for (std::size_t k = 0; k < count; ++k) {
      if (v[pos + k] < '0' || v[pos + k] > '9') return false;
    }
    return true;
  };
  int year = 0, month = 0, day = 0;
  if (v.size() == 10 && digits_at(0, 4) && v[4] == '-' && digits_at(5, 2) &&
      v[7] == '-' && digits_at(8, 2)) {
    year = number_of(v.substr(0, 4));
    month = number_of(v.substr(5, 2));
    day = number_of(v.substr(8, 2));
  } else {
    std::size_t dot1 = v.find('.');
    std::size_t dot2 = dot1 == std::string::npos ? dot1 : v.find('.', dot1 + 1);
    if (dot2 == std::string::npos || v.size() - dot2 - 1 != 4) return false;
    std::string d = v.substr(0, dot1);
    std::string m = v.substr(dot1 + 1, dot2 - dot1 - 1);
    std::string y = v.substr(dot2 + 1);
    if (!all_digits(d) || !all_digits(m) || !all_digits(y) || d.size() > 2 ||
        m.size() > 2) {
      return false;
    }
    day = number_of(d);
    month = number_of(m);
    year = number_of(y);
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  out->year = year;
  out->month = stored_month(kMonths[month - 1].code);
  out->day = day;
  return true;
}

// The one four-digit number in VALUE, or 0 when there is none or several.
int lone_year(std::string_view value) {
  int found = 0;
  std::size_t i = 0;
  while (i < value.size()) {
    if (value[i] < '0' || value[i] > '9') {
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i - start != 4) continue;
    int year = number_of(value.substr(start, 4));
    if (year == 0) continue;
    if (found != 0 && found != year) return 0;
    found = year;
  }
  return found;
}

std::string with_prefix(std::string_view prefix, int year) {
  return std::string(prefix) + year_text(year);
}

std::string_view stand_in_prefix(DateStandIn stand_in) {
  return stored_prefix(stand_in == DateStandIn::kChristening
                           ? DateKind::kChristening
                           : DateKind::kBurial);
}

// What a date's first word says of it: a qualifier and its prefix in the
// record, a range (BET ... AND ...) or a period (FROM ... TO ...). AT is
// where the date itself begins.
struct DateQualifier {
  DateKind kind = DateKind::kNone;
  std::string_view prefix;
  bool range = false;
  bool from = false;
  std::size_t at = 1;
};

inline DateQualifier date_qualifier(std::string_view first) {
  if (first.size() > 1 && first.back() == '.') first.remove_suffix(1);
  // No qualifier begins with a digit, and most dates do.
  const DateKind kind = is_digit(first.front())
                            ? DateKind::kNone
                            : qualifier_named(first, kGedcomDate);
  DateQualifier q;
  q.kind = kind;
  q.range = kind == DateKind::kRange;
  q.from = kind == DateKind::kFrom;
  // An interpreted date reads as the date itself.
  if (kind == DateKind::kNone) {
    q.at = 0;
  } else {
    q.prefix = stored_prefix(kind);
  }
  return q;
}

// The record's text of a range or a period whose first date D is read; the
// later date, when there is one, from WORDS[*AT] on. False when the words
// make no range or period of Q's kind. D's year becomes the later year of
// the range.
bool range_text(const std::vector<std::string_view>& words, std::size_t* at,
                const DateQualifier& q, DatePart& d, std::string& text) {
  DatePart later;
  bool has_later = false;
  if (*at < words.size() && (words[*at] == "AND" || words[*at] == "TO")) {
    if (q.range != (words[*at] == "AND")) return false;
    ++*at;
    has_later = read_date(words, at, &later);
    if (!has_later) return false;
  } else if (q.range) {
    return false;
  }
  if (has_later && !later.before_era && later.year_digits < d.year_digits &&
      later.year < d.year) {
    // "BET 1671 AND 74": the second year written short.
    later.year = completed_year(d.year, later.year, later.year_digits);
  }
  if (!has_later) {
    text = with_prefix(stored_prefix(DateKind::kFrom), d.year);
  } else if (d.before_era || later.before_era) {
    text = with_prefix(stored_prefix(DateKind::kBeforeEra), d.year);
  } else if (later.year == d.year) {
    text = with_prefix("     ", d.year);
  } else {
    int low = std::min(d.year, later.year);
    int high = std::max(d.year, later.year);
    text = year_text(low) + "-" + year_text(high);
    d.year = high;
  }
  return true;
}

}  // namespace

RecordDate record_date(std::string_view value, DateStandIn stand_in) {
  DateWords split;
  date_words(value, split);
  const std::vector<std::string_view>& words = split.words;
  if (words.empty()) {
    bool phrase = value.find_first_not_of(" \t") != std::string_view::npos;
    return {"", phrase ? DateReading::kUnread : DateReading::kNone};
  }
  const DateQualifier q = date_qualifier(words[0]);
  std::size_t at = q.at;

  DatePart d;
  RecordDate out;
  bool ok = read_date(words, &at, &d);
  std::string text;
  if (ok && (q.range || q.from)) {
    ok = range_text(words, &at, q, d, text);
  } else if (ok) {
    if (d.before_era) {
      text = with_prefix(stored_prefix(DateKind::kBeforeEra), d.year);
    } else if (!q.prefix.empty()) {
      text = with_prefix(q.prefix, d.year);
    } else {
      text = exact_text(d);
    }
  }
  if (ok && at != words.size()) ok = false;
  if (ok) {
    out.reading = DateReading::kFull;
  } else if (read_numeric_date(value, &d)) {
    text = exact_text(d);
    out.reading = DateReading::kFull;
  } else if (int year = lone_year(value); year != 0) {
    d.year = year;
    text = with_prefix("     ", year);
    out.reading = DateReading::kYearOnly;
  } else {
    return {"", DateReading::kUnread};
  }
  if (stand_in != DateStandIn::kNone) {
    text = with_prefix(stand_in_prefix(stand_in), d.year);
  }
  out.text = text;
  return out;
}

namespace {

int month_number(std::string_view month, Calendar calendar) {
  if (calendar == Calendar::kHebrew || calendar == Calendar::kFrench) {
    return 0;
  }
  return gregorian_month_number(to_ascii_upper(month));
}

// The Gregorian day of the Julian day D M Y (Y after the common era).
void julian_to_gregorian(int& day, int& month, int& year) {
  const std::int64_t a = (14 - month) / 12;
  const std::int64_t y = year + 4800 - a;
  const std::int64_t m = month + 12 * a - 3;
  const std::int64_t jdn = day + (153 * m + 2) / 5 + 365 * y + y / 4 - 32083;
  const std::int64_t f = jdn + 32044;
  const std::int64_t b = (4 * f + 3) / 146097;
  const std::int64_t c = f - 146097 * b / 4;
  const std::int64_t d = (4 * c + 3) / 1461;
  const std::int64_t e = c - 1461 * d / 4;
  const std::int64_t n = (5 * e + 2) / 153;
  day = static_cast<int>(e - (153 * n + 2) / 5 + 1);
  month = static_cast<int>(n + 3 - 12 * (n / 10));
  year = static_cast<int>(100 * b + d - 4800 + n / 10);
}

// One date's key and the years it may fall in.
struct DateSpan {
  std::int64_t key = 0;
  int from = 0, to = 0;
};

DateSpan span_of(const DatePart& d, Calendar calendar) {
  DateSpan s;
  int year = d.before_era ? 1 - d.year : d.year;
  int month = month_number(d.month, calendar);
  int day = month > 0 ? d.day : 0;
  switch (calendar) {
    case Calendar::kHebrew:  // the year begins in the autumn
      s.from = year - 3761;
      s.to = year - 3760;
      s.key = std::int64_t{s.from} * 10000;
      return s;
    case Calendar::kFrench:  // year I began in September 1792
      s.from = year + 1791;
      s.to = year + 1792;
      s.key = std::int64_t{s.from} * 10000;
      return s;
    case Calendar::kJulian:
      if (day > 0 && year > 0) julian_to_gregorian(day, month, year);
      break;
    default:
      break;
  }
  s.from = s.to = year;
  s.key = std::int64_t{year} * 10000 + month * 100 + day;
  return s;
}

// The calendar named at WORDS[AT], if any (read_date passes over it).
Calendar calendar_at(const std::vector<std::string_view>& words,
                     std::size_t at) {
  Calendar calendar = Calendar::kGregorian;
  if (at < words.size()) is_calendar_word(words[at], &calendar);
  return calendar;
}

}  // namespace

DateFields date_fields(std::string_view value) {
  DateWords split;
  date_words(value, split);
  const std::vector<std::string_view>& words = split.words;
  DateFields out;
  if (words.empty()) return out;
  const DateQualifier q = date_qualifier(words[0]);
  std::size_t at = q.at;
  const Calendar calendar = calendar_at(words, at);
  DatePart d;
  bool ok = read_date(words, &at, &d);
  DateSpan first = ok ? span_of(d, calendar) : DateSpan{};
  DateSpan last = first;
  bool has_last = false;
  if (ok && at < words.size() && (words[at] == "AND" || words[at] == "TO") &&
      (q.range || q.from) && (q.range == (words[at] == "AND"))) {
    ++at;
    const Calendar later_calendar = calendar_at(words, at);
    DatePart later;
    ok = read_date(words, &at, &later);
    if (ok && !later.before_era && later.year_digits < d.year_digits &&
        later.year < d.year) {
      later.year = completed_year(d.year, later.year, later.year_digits);
    }
    if (ok) {
      last = span_of(later, later_calendar);
      has_last = true;
      if (last.key < first.key) std::swap(first, last);
    }
  } else if (ok && q.range) {
    ok = false;  // BET without its AND
  }
  if (ok && at != words.size()) ok = false;
  if (!ok) {
    if (read_numeric_date(value, &d)) {
      first = span_of(d, Calendar::kGregorian);
      out.key = first.key;
      out.year_from = first.from;
      out.year_to = first.to;
    } else if (const int year = lone_year(value); year != 0) {
      out.key = std::int64_t{year} * 10000;
      out.year_from = out.year_to = year;
    }
    return out;
  }
  out.key = first.key;
  const bool before = q.kind == DateKind::kBefore || q.kind == DateKind::kTo;
  const bool after = q.kind == DateKind::kAfter || (q.from && !has_last);
  if (!before) out.year_from = first.from;
  if (!after) out.year_to = last.to;
  return out;
}

}  // namespace lin
