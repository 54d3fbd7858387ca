#include "maintain/typed_date.h"

#include <vector>

#include "console/text.h"
#include "dates/date_vocabulary.h"
#include "gedcom/gedcom_date.h"

namespace lin {

namespace {

bool is_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The words of TEXT in capitals: runs of digits, runs of letters (with a
// dot that ends an abbreviation), and "-" between two numbers. Blanks,
// commas, slashes and other dots only separate. False for any other
// character.
bool date_words(std::string_view text, std::vector<std::string>* words) {
  std::string word;
  auto flush = [&] {
    if (!word.empty()) words->push_back(word);
    word.clear();
  };
  for (char c : text) {
    const bool digit = is_digit(c);
    const bool letter = is_letter(c);
    // A change between digits and letters ends a word even without a blank, so "12Mar1890" gives
    // "12", "MAR" and "1890".
    if (!word.empty() && ((digit && !is_digit(word.back())) ||
                          (letter && !is_letter(word.back())))) {
      flush();
    }
    if (digit) {
      word += c;
    } else if (letter) {
      word += static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    } else if (c == '.' && !word.empty() && is_letter(word.back())) {
      // The dot stays on the word and ends it, so "abt.1890" gives "ABT." and "1890". After a
      // digit a dot only separates, as in "12.3.1890".
      word += c;
      flush();
    } else if (c == '-') {
      flush();
      // The dash is kept as a word of its own so that the caller can tell "1880-1890" (three
      // words) from "1880 1890" (two).
      words->push_back("-");
    } else if (c == ' ' || c == ',' || c == '/' || c == '.' || c == '\t') {
      flush();
    } else {
      return false;
    }
  }
  flush();
  return true;
}

// W must hold digits only, since nothing is checked here; callers test all_digits first.
int value_of(const std::string& w) {
  int n = 0;
  for (char c : w) n = n * 10 + (c - '0');
  return n;
}

// 1-12 for a month name or its abbreviation of at least three letters
// (with or without a dot), else 0.
int month_number(std::string word) {
  if (!word.empty() && word.back() == '.') word.pop_back();
  if (word.size() < 3) return 0;
  const auto months = months_of(DateCalendar::kGregorian);
  for (std::size_t i = 0; i < months.size(); ++i) {
    if (months[i].name.substr(0, word.size()) == word)
      return static_cast<int>(i) + 1;
  }
  return 0;
}

// The GEDCOM code of Gregorian month MONTH (1 to 12).
std::string_view month_code(int month) {
  return months_of(DateCalendar::kGregorian)[month - 1].code;
}

int days_in(int month, int year) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  if (month == 2) {
    // Century years count as leap only when divisible by 400: 1900 gives 28 days, 2000 gives 29.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 29 : 28;
  }
  return kDays[month - 1];
}

// GEDCOM's keyword for the qualifier WORD may open a date with, as the
// importer reads it, or "".
std::string qualifier_of(std::string word) {
  if (!word.empty() && word.back() == '.') word.pop_back();
  return std::string(gedcom_keyword(qualifier_named(word, kTypedDate)));
}

TypedDate refused(std::string reason) { return {false, "", std::move(reason)}; }

// A year as typed: four digits at most, and not so short that it looks
// like a year without its century.
bool read_year(const std::string& w, int* year, std::string* reason) {
  // REASON stays empty here, which tells the caller to use its general "cannot read" message.
  if (!all_digits(w)) return false;
  if (w.size() > 4) {
    *reason = "\"" + w + "\" is not a year";
    return false;
  }
  // "90" is refused for its length and "000" for its value, while "987" passes.
  if (w.size() < 3 || value_of(w) == 0) {
    *reason = "write the year in full, as in 1890";
    return false;
  }
  *year = value_of(w);
  return true;
}

}  // namespace

TypedDate read_typed_date(std::string_view typed) {
  std::vector<std::string> words;
  // Shown in a message: no control character reaches the terminal.
  std::string shown(typed);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  const std::string cannot_read = "cannot read \"" + shown + "\" as a date";
  if (!date_words(typed, &words)) return refused(cannot_read);
  if (words.empty()) return {true, "", ""};

  std::string qualifier = qualifier_of(words[0]);
  std::size_t at = qualifier.empty() ? 0 : 1;
  std::vector<std::string> rest(words.begin() + static_cast<long>(at),
                                words.end());
  std::string reason;
  std::string value;  // the date as the importer reads it
  int day = 0, month = 0, year = 0;
  auto n = rest.size();
  if (n == 3 && rest[1] == "-" && all_digits(rest[0]) && all_digits(rest[2]) &&
      qualifier.empty()) {
    int low = 0, high = 0;
    if (!read_year(rest[0], &low, &reason) ||
        !read_year(rest[2], &high, &reason))
      return refused(reason.empty() ? cannot_read : reason);
    value = "BET " + rest[0] + " AND " + rest[2];
  } else {
    if (n == 5 && rest[1] == "-" && rest[3] == "-" && rest[0].size() == 4 &&
        all_digits(rest[0]) && all_digits(rest[2]) && all_digits(rest[4])) {
      rest = {rest[4], rest[2], rest[0]};  // 1890-03-12
      n = 3;
    }
    if (n == 0 || n > 3) return refused(cannot_read);
    for (const std::string& w : rest)
      if (w == "-") return refused(cannot_read);
    if (!read_year(rest[n - 1], &year, &reason))
      return refused(reason.empty() ? cannot_read : reason);
    if (n >= 2) {
      const std::string& m = rest[n - 2];
      month = all_digits(m) ? value_of(m) : month_number(m);
      if (month < 1 || month > 12) {
        return refused(all_digits(m) ? "there is no month " + m
                                     : "\"" + m + "\" is not a month");
      }
    }
    if (n == 3) {
      if (!all_digits(rest[0]) || rest[0].size() > 2)
        return refused("\"" + rest[0] + "\" is not a day");
      day = value_of(rest[0]);
      if (day < 1 || day > days_in(month, year)) {
        return refused("there is no day " + rest[0] + " in " +
                       stored_month(month_code(month)) + " " + rest[n - 1]);
      }
    }
    std::string date = std::to_string(year);
    if (month > 0) date = std::string(month_code(month)) + " " + date;
    if (day > 0) date = std::to_string(day) + " " + date;
    value = qualifier.empty() ? date : qualifier + " " + date;
  }
  RecordDate stored = record_date(value);
  if (stored.reading != DateReading::kFull || stored.text.size() != 9)
    return refused(cannot_read);
  return {true, stored.text, ""};
}

TypedDate read_typed_date(std::string_view typed, std::string_view stored) {
  // Must come before the reader, which would refuse a stored form such as "chr. 1890". A blank
  // STORED is passed on, so that blank input gives "" and not a run of blanks.
  if (!trim_blanks(stored).empty() && trim_blanks(typed) == trim_blanks(stored))
    return {true, std::string(stored), ""};
  return read_typed_date(typed);
}

}  // namespace lin
