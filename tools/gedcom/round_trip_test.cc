// The round trip: what the export of a database gives the importer back.
// - A database in the importer's own order (one it wrote) comes back byte
//   for byte.
// - Any other sound database comes back with the same individuals (names,
//   sex, birth and death), the same parents and the same partnerships, and
//   the export of what came back is the first export again, to the byte.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "family/family_database.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/import.h"
#include "sample/sample_source.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

const GedcomVersion kVersions[] = {GedcomVersion::k551, GedcomVersion::k70};

std::string version_name(GedcomVersion v) {
  return v == GedcomVersion::k70 ? "7.0" : "5.5.1";
}

// Imports TEXT into the current folder; the two files' bytes.
std::string import_text(const std::string& text) {
  write_file("round.ged", text);
  ImportOptions options;
  options.gedcom_path = "round.ged";
  options.replace = true;
  ImportResult result = import_gedcom(options);
  EXPECT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
  return read_file("LNACLE.DB1") + "|" + read_file("LNACLE.DB2");
}

// --- what a database says, however its records are laid out ---

std::string tidy(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// "Surname, Given Suffix" with the blanks tidied; "" for no name.
std::string name_meaning(const std::string& field) {
  std::string name = field.substr(0, field.find("   "));
  name = tidy(name);
  if (name == "(no name)") return "";
  std::size_t comma = name.find(',');
  if (comma == std::string::npos) return name;
  std::string rest = name.substr(comma + 1);
  for (char& c : rest) {
    if (c == ',') c = ' ';
  }
  std::string surname = tidy(name.substr(0, comma));
  rest = tidy(rest);
  return rest.empty() ? surname : surname + ", " + rest;
}

std::string place_meaning(const FamilyDatabase& db, int place) {
  if (place <= 0) return "";
  std::string out;
  std::stringstream parts(db.places[place - 1]);
  for (std::string part; std::getline(parts, part, ',');) {
    part = tidy(part);
    if (!part.empty()) out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

// A date field as the importer reads the same date spelt in GEDCOM: the
// letters and digits of the field set apart ("23MAY1872" -> "23 MAY
// 1872"), with the importer's own forms for ranges, years before the era
// and stand-ins, which are no GEDCOM.
std::string date_meaning(const std::string& field) {
  std::string t = tidy(field);
  std::size_t lead = t.find_first_not_of(' ');
  t = lead == std::string::npos ? "" : t.substr(lead);
  if (t.empty()) return "";
  std::string caps = t;
  for (char& c : caps) c = static_cast<char>(std::toupper(c));
  for (const char* stand_in : {"CHR.", "BUR."}) {
    if (caps.rfind(stand_in, 0) == 0)
      return std::string(stand_in) + date_meaning(t.substr(4));
  }
  if (caps.rfind("B.C.", 0) == 0) return "BC" + tidy(t.substr(4));
  std::size_t dash = caps.find('-');
  if (dash != std::string::npos)
    caps = "BET " + caps.substr(0, dash) + " AND " + caps.substr(dash + 1);
  std::string spaced;
  for (std::size_t i = 0; i < caps.size(); ++i) {
    bool digit = std::isdigit(static_cast<unsigned char>(caps[i])) != 0;
    if (i > 0 && caps[i - 1] != ' ' && caps[i] != ' ' &&
        digit != (std::isdigit(static_cast<unsigned char>(caps[i - 1])) != 0) &&
        caps[i - 1] != '.' && caps[i] != '.') {
      spaced += ' ';
    }
    spaced += caps[i];
  }
  return record_date(spaced).text;
}

struct Facts {
  std::vector<std::string> people;     // in order
  std::set<std::string> partnerships;  // "a b | marriage date | place"
};

Facts facts_of(const FamilyDatabase& db) {
  Facts out;
  std::vector<int> individual(db.people.size() + 1, -1);
  int count = 0;
  for (std::size_t i = 0; i < db.people.size(); ++i) {
    bool further = i > 0 && db.people[i].marriage_sequence > '1';
    individual[i + 1] = further ? count - 1 : count++;
  }
  auto who = [&](int record, int self) {
    int p = record > 0 ? individual[record] : -1;
    return p == self ? -1 : p;
  };
  auto pair = [&](int a, int b, const std::string& rest) {
    if (b >= 0 && b < a) std::swap(a, b);
    out.partnerships.insert(std::to_string(a) + " " + std::to_string(b) +
                            " | " + rest);
  };
  for (std::size_t i = 0; i < db.people.size(); ++i) {
    const PersonFields& p = db.people[i];
    const int self = individual[i + 1];
    std::string marriage = date_meaning(p.marriage_date) + " | " +
                           place_meaning(db, p.marriage_place);
    int spouse = who(p.spouse, self);
    if (spouse >= 0) {
      pair(self, spouse, marriage);
    } else if (marriage != " | ") {
      pair(self, -1, marriage);
    }
    if (i > 0 && p.marriage_sequence > '1') continue;
    int father = who(p.father, self);
    int mother = who(p.mother, self);
    if (father == mother) mother = -1;
    // The parents of a child are partners, married or not.
    if (father >= 0 && mother >= 0) pair(father, mother, " | ");
    char sex = p.sex == '1' || p.sex == '2' ? p.sex : '?';
    out.people.push_back(std::to_string(self) + ": " + name_meaning(p.name) +
                         " | " + sex + " | " + date_meaning(p.birth_date) +
                         " " + place_meaning(db, p.birth_place) + " | " +
                         date_meaning(p.death_date) + " " +
                         place_meaning(db, p.death_place) + " | " +
                         std::to_string(father) + " " + std::to_string(mother));
  }
  return out;
}

std::string joined(const Facts& f) {
  std::string out;
  for (const std::string& p : f.people) out += p + "\n";
  for (const std::string& p : f.partnerships) out += p + "\n";
  return out;
}

// The round trip of DB, written in the current folder, in every version.
void expect_round_trip(const FamilyDatabase& db) {
  const std::string facts = joined(facts_of(db));
  for (GedcomVersion v : kVersions) {
    SCOPED_TRACE(version_name(v));
    std::string first = export_gedcom(db, v).text;
    std::string imported = import_text(first);
    FamilyDatabase back = read_family();
    EXPECT_EQ(joined(facts_of(back)), facts);
    std::string second = export_gedcom(back, v).text;
    EXPECT_EQ(second, first);
    // What the importer wrote is in its own order: byte for byte now.
    EXPECT_EQ(import_text(second), imported);
  }
}

FamilyDatabase sample_family() {
  std::ifstream in(LINEACLE_SAMPLE_SOURCE);
  std::stringstream source;
  source << in.rdbuf();
  SampleDatabase sample = build_sample_database(source.str(), "sample");
  write_file("LNACLE.DB1", sample.individuals);
  write_file("LNACLE.DB2", sample.places);
  return read_family();
}

TEST(RoundTrip, TheImportersOwnDatabaseComesBackByteForByte) {
  TempFolder folder;
  std::ifstream in(LINEACLE_GEDCOM_SAMPLE);
  std::stringstream file;
  file << in.rdbuf();
  const std::string imported = import_text(file.str());
  const FamilyDatabase db = read_family();
  for (GedcomVersion v : kVersions) {
    SCOPED_TRACE(version_name(v));
    EXPECT_EQ(import_text(export_gedcom(db, v).text), imported);
  }
  expect_round_trip(db);
}

TEST(RoundTrip, TheSampleFamilyKeepsItsPeopleAndLinks) {
  TempFolder folder;
  FamilyDatabase db = sample_family();
  ASSERT_EQ(db.people.size(), 159u);
  expect_round_trip(db);
}

// --- generated databases ---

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
  static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR",
                                        "MAY", "JUN", "JUL", "AUG",
                                        "SEP", "OCT", "NOV", "DEC"};
  if (g.chance(25)) return "";
  const std::string year =
      std::to_string(g.chance(5) ? 100 + g.below(900) : 1500 + g.below(500));
  const std::string month = g.pick(kMonths);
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
      static const char* const kQualifiers[] = {"ABT", "BEF", "AFT"};
      std::string q = g.pick(kQualifiers);
      return capitals ? right_aligned(q + year)
                      : record_date(q + " " + year).text;
    }
    case 3: {
      static const char* const kOthers[] = {"CAL", "EST", "FROM", "TO"};
      return record_date(std::string(g.pick(kOthers)) + " " + year).text;
    }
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

// No surname alone ("Ashgrove,") and no suffix ("Ashgrove, Tobias, Jr."):
// the importer stores "/Ashgrove/" as "Ashgrove", which reads back as a
// given name, and "Tobias /Ashgrove/ Jr." as "Ashgrove, Tobias Jr.", whose
// suffix reads back as a given name.
std::string generated_name(Generator& g) {
  static const char* const kSurnames[] = {"Ashgrove",
                                          "Wendle",
                                          "M\x81ller",
                                          "O'Hara",
                                          "Nu\xa4"
                                          "ez",
                                          "Stavely",
                                          "Kitter-Master"};
  static const char* const kGiven[] = {"Tobias",   "Jos\x82",  "Anna Zofia",
                                       "\x90mile", "Bj\x94rn", "Sasha"};
  std::string s = g.pick(kSurnames);
  std::string given = g.pick(kGiven);
  switch (g.below(20)) {
    case 0:
      return s + "," + given;
    case 1:
      return given;
    case 2:
      return "";
    default:
      return s + ", " + given;
  }
}

// A database that obeys the order rules: parents before their children,
// each further-marriage record straight after its individual's previous
// one. The links are those a careful hand or another program may leave:
// couples naming each other, a spouse named from one side only, single
// parents, parents never married, children naming a parent's first record
// for a later marriage. Sex codes are those the importer writes: another
// code goes out as X in 7.0 and comes back unknown.
FamilyDatabase generated_database(unsigned seed) {
  Generator g{std::mt19937(seed)};
  FamilyDatabase db;
  const int places = 1 + g.below(8);
  static const char* const kPlaces[] = {
      "Hollin Cross", "Kestrel Bay", "K\x94ln, Nordrhein", "Port Ellery",
      "Saltmere",     "Owlcombe",    "Chicago, Cook, USA", "Marrowby"};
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

TEST(RoundTrip, GeneratedDatabasesKeepTheirPeopleAndLinks) {
  TempFolder folder;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FamilyDatabase db = generated_database(seed);
    write_family(db);
    ASSERT_NO_THROW(db = read_family());
    expect_round_trip(db);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace lin
