#include "gedcom/export_test_support.h"

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "dates/date_vocabulary.h"
#include "gedcom/gedcom_date.h"

namespace lin {

namespace {

struct Generator {
  std::mt19937 random;
  int below(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(random);
  }
  bool chance(int percent) { return below(100) < percent; }
  template <class T, std::size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }
};

std::string right_aligned(const std::string& text) {
  return std::string(text.size() < 9 ? 9 - text.size() : 0, ' ') + text;
}

// A date in one of the forms records hold: the importer's (what it makes
// of a GEDCOM date), the capitals of older databases, or typed by hand.
// No phrase: the importer keeps none, so a phrase comes back as its year
// or as nothing, and the export of that differs from the first.
std::string generated_date(Generator& g) {
  static const DateKind kQualified[] = {DateKind::kAbout, DateKind::kBefore,
                                        DateKind::kAfter};
  static const DateKind kOthers[] = {DateKind::kCalculated,
                                     DateKind::kEstimated, DateKind::kFrom,
                                     DateKind::kTo};
  if (g.chance(25)) return "";
  const std::string year =
      std::to_string(g.chance(5) ? 100 + g.below(900) : 1500 + g.below(500));
  const std::string month(kMonths[static_cast<std::size_t>(g.below(12))].code);
  const std::string day = std::to_string(1 + g.below(28));
  const bool capitals = g.chance(40);
  switch (g.below(10)) {
    case 0:
      return capitals ? right_aligned(day + month + year)
                      : record_date(day + " " + month + " " + year).text;
    case 1:
      return capitals ? right_aligned(month + year)
                      : record_date(month + " " + year).text;
    case 2: {
      const std::string q(gedcom_keyword(g.pick(kQualified)));
      return capitals ? right_aligned(q + year)
                      : record_date(q + " " + year).text;
    }
    case 3:
      return record_date(std::string(gedcom_keyword(g.pick(kOthers))) + " " +
                         year)
          .text;
    case 4:
      return record_date("BET " + year + " AND " +
                         std::to_string(std::stoi(year) + 1 + g.below(20)))
          .text;
    case 5:
      return record_date(std::to_string(1 + g.below(300)) + " BC").text;
    case 6:  // typed by hand
      return g.chance(50) ? "abt " + year : "c. " + year;
    default:
      return right_aligned(year);
  }
}

// No surname alone ("Ashgrove,"): the importer stores "/Ashgrove/" as
// "Ashgrove", which reads back as a given name. Suffixes ("Ashgrove,
// Tobias, Jr."), cut where the name is too long, come back as they were.
std::string generated_name(Generator& g) {
  static const char* const kSurnames[] = {
      "Ashgrove", "Wendle",  "M\x81ller",    "O'Hara",
      "Nu\244ez", "Stavely", "Kitter-Master"};
  static const char* const kGiven[] = {"Tobias",   "Jos\x82",  "Anna Zofia",
                                       "\x90mile", "Bj\x94rn", "Sasha",
                                       "@Nell",    "Kit @ Sea"};
  std::string s = g.pick(kSurnames);
  std::string given = g.pick(kGiven);
  static const char* const kSuffixes[] = {"Jr.", "III", "Sr."};
  switch (g.below(20)) {
    case 0:
      return s + "," + given;
    case 1:
      return given;
    case 2:
      return "";
    case 3:
      return s + ", " + given + ", " + g.pick(kSuffixes);
    default:
      return s + ", " + given;
  }
}

}  // namespace

FamilyDatabase generated_database(unsigned seed) {
  Generator g{std::mt19937(seed)};
  FamilyDatabase db;
  const int places = 1 + g.below(8);
  static const char* const kPlaces[] = {
      "Hollin Cross", "Kestrel Bay", "K\x94ln, Nordrhein", "Port Ellery",
      "Saltmere",     "Owlcombe",    "Chicago, Cook, USA", "Marrowby",
      "@Ferry Inn",   "Cole @ Moss"};
  for (int i = 0; i < places; ++i) db.places.push_back(g.pick(kPlaces));
  auto place = [&] { return g.chance(40) ? 0 : 1 + g.below(places); };

  const int individuals = 1 + g.below(40);
  std::vector<int> first;  // by individual
  for (int i = 0; i < individuals; ++i) {
    PersonFields p;
    static const char kSexes[] = {'1', '1', '1', '2', '2', '2', ' '};
    p.sex = g.pick(kSexes);
    p.name = generated_name(g);
    p.birth_date = generated_date(g);
    p.birth_place = place();
    p.death_date = generated_date(g);
    p.death_place = place();
    const int records = g.chance(75) ? 1 : 2 + g.below(2);
    first.push_back(static_cast<int>(db.people.size()) + 1);
    for (int k = 0; k < records; ++k) {
      p.number = static_cast<int>(db.people.size()) + 1;
      p.marriage_sequence =
          k == 0 ? (g.chance(10) ? ' ' : '1') : static_cast<char>('1' + k);
      db.people.push_back(p);
    }
  }
  const int count = static_cast<int>(db.people.size());
  auto person_of = [&](int record) {
    int p = 0;
    while (p + 1 < individuals && first[p + 1] <= record) ++p;
    return p;
  };
  // Partners: most name each other, carrying the same marriage.
  for (int r = 1; r <= count; ++r) {
    PersonFields& a = db.people[r - 1];
    if (a.spouse != 0 || !g.chance(45)) continue;
    int s = 1 + g.below(count);
    PersonFields& b = db.people[s - 1];
    if (person_of(s) == person_of(r)) continue;
    std::string date = g.chance(60) ? generated_date(g) : "";
    int at = place();
    a.spouse = s;
    a.marriage_date = date;
    a.marriage_place = at;
    if (b.spouse == 0 && !g.chance(10)) {
      b.spouse = r;
      b.marriage_date = date;
      b.marriage_place = at;
    }
  }
  for (PersonFields& p : db.people) {
    if (p.spouse == 0 && g.chance(5)) p.marriage_date = generated_date(g);
  }
  // Children.
  for (int c = 1; c < individuals; ++c) {
    std::vector<int> earlier;  // records of earlier individuals
    for (int r = 1; r < first[c]; ++r) earlier.push_back(r);
    int father = 0, mother = 0;
    int kind = g.below(100);
    if (kind < 50) {
      std::vector<std::pair<int, int>> couples;
      for (int r : earlier) {
        int s = db.people[r - 1].spouse;
        if (s > r && s < first[c] && db.people[s - 1].spouse == r)
          couples.push_back({r, s});
      }
      if (couples.empty()) continue;
      auto [x, y] = couples[g.below(static_cast<int>(couples.size()))];
      father = x;
      mother = y;
      if (kind < 5) {  // the parents' first records
        father = first[person_of(x)];
        mother = first[person_of(y)];
      }
    } else if (kind < 65) {
      father = earlier[g.below(static_cast<int>(earlier.size()))];
      char sex = db.people[father - 1].sex;
      // One part for all the children: a parent of unknown sex is a father
      // when the record number is odd.
      if (sex == '2' || (sex != '1' && father % 2 == 0))
        std::swap(father, mother);
    } else if (kind < 70) {
      father = earlier[g.below(static_cast<int>(earlier.size()))];
      mother = earlier[g.below(static_cast<int>(earlier.size()))];
      if (person_of(father) == person_of(mother)) continue;
    } else {
      continue;
    }
    // Two parents have one part each for all their children: the first
    // is the father unless recorded as female with a male partner.
    if (father != 0 && mother != 0) {
      if (mother < father) std::swap(father, mother);
      if (db.people[father - 1].sex == '2' && db.people[mother - 1].sex == '1')
        std::swap(father, mother);
    }
    for (int r = first[c]; r <= count && person_of(r) == c; ++r) {
      db.people[r - 1].father = father;
      db.people[r - 1].mother = mother;
    }
  }
  return db;
}

std::vector<std::string> structure_faults(const std::string& text,
                                          GedcomVersion version) {
  std::vector<std::string> faults;
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  auto fault = [&](std::size_t i, const std::string& what) {
    faults.push_back("line " + std::to_string(i + 1) + ": " + what + ": " +
                     (i < lines.size() ? lines[i] : ""));
  };
  if (lines.empty() || lines.front() != "0 HEAD") fault(0, "no HEAD first");
  if (lines.empty() || lines.back() != "0 TRLR") fault(0, "no TRLR last");
  std::set<std::string> defined;
  std::vector<std::pair<std::size_t, std::string>> pointers;
  std::map<std::string, std::string> head;  // header paths to values
  int previous = -1;
  std::string path[8];
  const std::set<std::string> pointer_tags = {"HUSB", "WIFE", "CHIL",
                                              "FAMC", "FAMS", "SUBM"};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty() || l.back() == ' ' || l.find('\r') != std::string::npos)
      fault(i, "a blank or broken line");
    if (l.size() > 255 && version == GedcomVersion::k551)
      fault(i, "longer than 255");
    int level = l.empty() ? -1 : l[0] - '0';
    if (level < 0 || level > previous + 1 || l.size() < 3 || l[1] != ' ')
      fault(i, "a bad level");
    previous = level;
    std::istringstream words(l.substr(2));
    std::string first, tag, value;
    words >> first;
    if (!first.empty() && first[0] == '@') {
      if (level != 0) fault(i, "a cross-reference below level 0");
      if (!defined.insert(first).second) fault(i, "defined twice");
      words >> tag;
    } else {
      tag = first;
    }
    std::size_t at = l.find(tag, 2) + tag.size();
    value = at < l.size() ? l.substr(at + 1) : "";
    if (level >= 0 && level < 8) path[level] = tag;
    std::string joined;
    for (int k = 0; k <= level && k < 8; ++k)
      joined += (k ? "." : "") + path[k];
    if (joined.rfind("HEAD", 0) == 0) head[joined] = value;
    // A value that is one identifier points at a record, whatever the tag.
    const bool is_pointer =
        pointer_tags.count(tag) ||
        (value.size() > 2 && value.front() == '@' && value.back() == '@' &&
         value[1] != '@' && value[1] != '#' &&
         value.find('@', 1) == value.size() - 1 &&
         value.find(' ') == std::string::npos);
    if (is_pointer && level > 0) pointers.push_back({i, value});
    if (tag == "CHAR" && version == GedcomVersion::k70) fault(i, "CHAR in 7.0");
    if (tag == "SEX") {
      std::string allowed = version == GedcomVersion::k70 ? "MFXU" : "MFU";
      if (value.size() != 1 || allowed.find(value) == std::string::npos)
        fault(i, "a sex 7.0 does not define");
    }
    if (version == GedcomVersion::k70 && tag == "DATE" &&
        (value.find("INT ") == 0 || value.find("@#D") != std::string::npos ||
         value.find('(') != std::string::npos ||
         value.find("B.C.") != std::string::npos)) {
      fault(i, "a 5.5.1 date form in 7.0");
    }
    // An @ in a value: 5.5.1 doubles each, 7.0 the first.
    if (!is_pointer && tag != "DATE") {
      for (std::size_t k = 0; k < value.size(); ++k) {
        if (value[k] != '@') continue;
        bool doubled = k + 1 < value.size() && value[k + 1] == '@';
        if (version == GedcomVersion::k551 && !doubled) fault(i, "a lone @");
        if (version == GedcomVersion::k70 && k == 0 && !doubled)
          fault(i, "a leading lone @");
        if (doubled) ++k;
      }
    }
  }
  for (auto [i, value] : pointers) {
    if (value == "@VOID@") continue;
    if (!defined.count(value)) fault(i, "a pointer to nothing");
  }
  if (version == GedcomVersion::k70) {
    if (head["HEAD.GEDC.VERS"] != "7.0") fault(0, "no version line 7.0");
    if (lines.size() > 2 && lines[1] != "1 GEDC") fault(1, "GEDC not first");
  } else {
    if (head["HEAD.GEDC.VERS"] != "5.5.1") fault(0, "no version line 5.5.1");
    if (head["HEAD.CHAR"] != "UTF-8") fault(0, "no CHAR UTF-8");
    if (head["HEAD.GEDC.FORM"] != "LINEAGE-LINKED") fault(0, "no FORM");
    if (head["HEAD.SUBM"].empty()) fault(0, "no submitter");
  }
  if (head["HEAD.SOUR"] != "LINEACLE") fault(0, "the package is not named");
  return faults;
}

}  // namespace lin
