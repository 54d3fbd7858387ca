#include "check/family_facts.h"

#include <array>

#include "dates/date_vocabulary.h"

namespace lin {

namespace {

constexpr std::int64_t day_key(std::int64_t year, int month, int day) {
  return year * 10000 + month * 100 + day;
}

char upper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// The first word of DATE in capitals, after blanks and a calendar escape
// ("@#DJULIAN@ ").
std::string first_word(std::string_view date) {
  std::size_t at = 0;
  auto skip_blanks = [&] {
    while (at < date.size() && (date[at] == ' ' || date[at] == '\t')) ++at;
  };
  skip_blanks();
  if (date.substr(at, 2) == "@#") {
    std::size_t close = date.find('@', at + 2);
    if (close == std::string_view::npos) return "";
    at = close + 1;
    skip_blanks();
  }
  std::string word;
  while (at < date.size() && date[at] != ' ' && date[at] != '\t') {
    word += upper(date[at++]);
  }
  return word;
}

bool holds_word(std::string_view date, std::string_view word) {
  std::string caps;
  for (char c : date) caps += upper(c);
  return caps.find(" " + std::string(word) + " ") != std::string::npos;
}

}  // namespace

bool rules_read_event(std::string_view tag) {
  static constexpr std::array<std::string_view, 7> kTags = {
      "BIRT", "CHR", "BAPM", "DEAT", "BURI", "CREM", "MARR"};
  for (std::string_view t : kTags) {
    if (t == tag) return true;
  }
  return false;
}

std::optional<DateSpan> date_span(const FactEvent& e) {
  if (!e.year_from && !e.year_to) return std::nullopt;
  DateSpan span;
  if (e.year_from) span.earliest = day_key(*e.year_from, 1, 1);
  if (e.year_to) span.latest = day_key(*e.year_to, 12, 31);
  if (e.date_key && e.year_from && e.year_to && *e.year_from == *e.year_to) {
    const std::int64_t key = *e.date_key;
    const std::int64_t year = year_of_day(key);
    const int month = static_cast<int>((key - year * 10000) / 100);
    const int day = static_cast<int>(key - year * 10000 - month * 100);
    if (year == *e.year_from && month >= 1 && month <= 12) {
      if (day >= 1 && day <= 31) {
        span.earliest = span.latest = key;
      } else if (day == 0) {
        span.earliest = day_key(year, month, 1);
        span.latest = day_key(year, month, 31);
      }
    }
  }
  const DateKind kind = kind_of_keyword(first_word(e.date));
  if (kind == DateKind::kAbout || kind == DateKind::kCalculated ||
      kind == DateKind::kEstimated) {
    constexpr std::int64_t kWidth = std::int64_t{kApproximateYears} * 10000;
    if (span.earliest) *span.earliest -= kWidth;
    if (span.latest) *span.latest += kWidth;
  } else if (kind == DateKind::kBefore || kind == DateKind::kTo) {
    span.earliest.reset();
  } else if (kind == DateKind::kAfter ||
             (kind == DateKind::kFrom &&
              !holds_word(e.date, gedcom_keyword(DateKind::kTo)))) {
    span.latest.reset();
  }
  return span;
}

}  // namespace lin
