#include "sample/sample_source.h"

#include <map>
#include <vector>

#include "console/text.h"
#include "dates/date_vocabulary.h"
#include "db/database_commit.h"
#include "db/person_record.h"
#include "db/person_tables.h"

namespace lin {

namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// True for the five characters before the year of a stored date: blanks,
// a day and month ("12Mar", " 4Jun", "  Mar"), a qualifier ("abt. ",
// "bef. ", "aft. ", "est. ", "cal. ") or the earlier year of a range
// ("1880-").
bool stored_form(const std::string& head) {
  if (head == "     ") return true;
  for (DateKind kind : {DateKind::kAbout, DateKind::kBefore, DateKind::kAfter,
                        DateKind::kEstimated, DateKind::kCalculated}) {
    if (head == stored_prefix(kind)) return true;
  }
  if (is_digit(head[0]) && is_digit(head[1]) && is_digit(head[2]) &&
      is_digit(head[3]) && head[4] == '-')
    return true;
  bool month = false;
  for (const Month& m : months_of(DateCalendar::kGregorian))
    month = month || head.compare(2, 3, stored_month(m.code)) == 0;
  const bool day = (head[0] == ' ' && (head[1] == ' ' || is_digit(head[1]))) ||
                   (is_digit(head[0]) && is_digit(head[1]));
  return month && day;
}

std::vector<std::string> fields_of(std::string_view line) {
  std::vector<std::string> out;
  for (;;) {
    std::size_t bar = line.find('|');
    out.emplace_back(trimmed(line.substr(0, bar)));
    if (bar == std::string_view::npos) return out;
    line.remove_prefix(bar + 1);
  }
}

class Reader {
 public:
  Reader(const std::string& name, int line) : name_(name), line_(line) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw SampleSourceError(name_ + ":" + std::to_string(line_) + ": " + what);
  }

  int number(const std::string& text, const char* what, int low,
             int high) const {
    if (text.empty() || text.size() > 4 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
      fail(std::string(what) + " \"" + text + "\" is not a number");
    }
    int value = std::stoi(text);
    if (value < low || value > high) {
      fail(std::string(what) + " " + text + " is not between " +
           std::to_string(low) + " and " + std::to_string(high));
    }
    return value;
  }

  // Right-aligned in 9 characters, so the year is in characters 6 to 9,
  // in the one form the importer and the editor write.
  std::string date(const std::string& text, const char* what) const {
    if (text.empty()) return "";
    bool year_last = text.size() >= 4 &&
                     text.find_first_not_of("0123456789", text.size() - 4) ==
                         std::string::npos;
    if (text.size() > 9 || !year_last) {
      fail(std::string(what) + " \"" + text +
           "\" is not a date of 9 characters at most ending in the year");
    }
    std::string stored = std::string(9 - text.size(), ' ') + text;
    if (!stored_form(stored.substr(0, 5))) {
      fail(std::string(what) + " \"" + text +
           "\" is not written as 4Jun1890, Mar1890, abt. 1890 or 1880-1890");
    }
    return stored;
  }

  int line() const { return line_; }

 private:
  const std::string& name_;
  int line_;
};

struct SourceLine {
  int number;
  std::string_view text;
};

std::vector<SourceLine> content_lines(std::string_view source) {
  std::vector<SourceLine> out;
  int number = 0;
  while (!source.empty()) {
    std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size()
                                                       : end + 1);
    ++number;
    std::string_view t = trimmed(line);
    if (t.empty() || t.front() == '#') continue;
    out.push_back({number, t});
  }
  return out;
}

bool is_place_line(std::string_view line) {
  return line.substr(0, 6) == "place " || line.substr(0, 6) == "place\t";
}

using PlaceNumbers = std::map<std::string, int>;

// The place lines, in their order, into DB's place file; the number of
// each place text.
PlaceNumbers read_places(const std::vector<SourceLine>& lines,
                         const std::string& source_name, SampleDatabase& db) {
  PlaceNumbers place_numbers;
  for (const SourceLine& l : lines) {
    if (!is_place_line(l.text)) continue;
    Reader r(source_name, l.number);
    std::vector<std::string> f = fields_of(l.text.substr(6));
    if (f.size() != 2) r.fail("a place line is: place NUMBER | TEXT");
    int n = r.number(f[0], "place number", 1, 9999);
    if (n != db.place_count + 1) {
      r.fail("place " + f[0] + " should be place " +
             std::to_string(db.place_count + 1));
    }
    if (f[1].empty() || f[1].size() > kPlaceRecordLength) {
      r.fail("a place text has 1 to 20 characters");
    }
    if (!place_numbers.emplace(f[1], n).second) {
      r.fail("place \"" + f[1] + "\" is given twice");
    }
    db.places += encode_place_record(f[1]);
    db.place_count = n;
  }
  return place_numbers;
}

// A spouse may come later in the source: checked once all are read.
struct SpouseReference {
  int line;
  std::string text;
  int spouse;
};

// An individual's line, read by R: individual EXPECTED, whose record
// follows one named PREVIOUS_NAME. Its spouse joins SPOUSES.
PersonFields read_individual(const Reader& r, std::string_view text,
                             int expected, const std::string& previous_name,
                             const PlaceNumbers& place_numbers,
                             std::vector<SpouseReference>& spouses) {
  std::vector<std::string> f = fields_of(text);
  if (f.size() < 7 || f.size() > 13) {
    r.fail("an individual has 7 to 13 fields separated by \"|\"");
  }
  f.resize(13);
  PersonFields p;
  p.number = r.number(f[0], "number", 1, kMaxIndividuals);
  if (p.number != expected) {
    r.fail("individual " + f[0] + " should be number " +
           std::to_string(expected));
  }
  if (f[1] == "M" || f[1] == "1") {
    p.sex = '1';
  } else if (f[1] == "F" || f[1] == "2") {
    p.sex = '2';
  } else {
    r.fail("sex \"" + f[1] + "\" is not M or F");
  }
  p.father = r.number(f[2], "father", 0, p.number - 1);
  p.mother = r.number(f[3], "mother", 0, p.number - 1);
  p.spouse = r.number(f[4], "spouse", 0, kMaxIndividuals);
  spouses.push_back({r.line(), f[4], p.spouse});
  int sequence = r.number(f[5], "marriage", 1, 9);
  p.marriage_sequence = static_cast<char>('0' + sequence);
  p.name = f[6];
  if (p.name.empty() || p.name.size() > 26) {
    r.fail("a name has 1 to 26 characters");
  }
  if (sequence > 1 && p.name != previous_name) {
    r.fail("a further-marriage record follows a record of the same name");
  }
  auto place = [&](const std::string& place_text) {
    if (place_text.empty()) return 0;
    auto it = place_numbers.find(place_text);
    if (it == place_numbers.end()) r.fail("no place \"" + place_text + "\"");
    return it->second;
  };
  p.birth_date = r.date(f[7], "born");
  p.birth_place = place(f[8]);
  p.death_date = r.date(f[9], "died");
  p.death_place = place(f[10]);
  p.marriage_date = r.date(f[11], "married");
  p.marriage_place = place(f[12]);
  return p;
}

}  // namespace

SampleDatabase build_sample_database(std::string_view source,
                                     const std::string& source_name) {
  SampleDatabase db;
  std::vector<SourceLine> lines = content_lines(source);
  const PlaceNumbers place_numbers = read_places(lines, source_name, db);

  std::vector<SpouseReference> spouses;
  std::string previous_name;
  for (const SourceLine& l : lines) {
    if (is_place_line(l.text)) continue;
    const PersonFields p = read_individual(
        Reader(source_name, l.number), l.text, db.person_count + 1,
        previous_name, place_numbers, spouses);
    db.individuals += encode_person_record(p);
    db.person_count = p.number;
    previous_name = p.name;
  }
  for (const SpouseReference& ref : spouses) {
    if (ref.spouse > db.person_count) {
      Reader(source_name, ref.line)
          .fail("spouse " + ref.text + " is not given");
    }
  }
  return db;
}

void write_sample_database(const SampleDatabase& db,
                           const std::filesystem::path& folder) {
  commit_database((folder / "LNACLE").string(), db.individuals, db.places);
}

}  // namespace lin
