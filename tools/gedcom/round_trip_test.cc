// The round trip: what the export of a database gives the importer back.
// - A database in the importer's own order (one it wrote) comes back byte
//   for byte.
// - Any other sound database comes back with the same individuals (names,
//   sex, birth and death), the same parents and the same partnerships, and
//   the export of what came back is the first export again, to the byte.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "family/family_database.h"
#include "gedcom/export_test_support.h"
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

// The facts with every person number replaced by what that person is
// (name, sex, birth, death), sorted: the same people and links whatever
// order the records are in.
std::string joined_in_any_order(const Facts& f) {
  std::vector<std::string> own;  // by person number
  for (const std::string& p : f.people) {
    const std::size_t start = p.find(": ") + 2;
    own.push_back(p.substr(start, p.rfind(" | ") - start));
  }
  auto named = [&](const std::string& number) {
    const int n = std::stoi(number);
    return n < 0 ? std::string("-") : "(" + own.at(n) + ")";
  };
  std::multiset<std::string> lines;
  for (std::size_t i = 0; i < f.people.size(); ++i) {
    const std::string& p = f.people[i];
    const std::string parents = p.substr(p.rfind(" | ") + 3);
    const std::size_t blank = parents.find(' ');
    lines.insert(own[i] + " | " + named(parents.substr(0, blank)) + " " +
                 named(parents.substr(blank + 1)));
  }
  for (const std::string& p : f.partnerships) {
    const std::size_t blank = p.find(' ');
    const std::size_t bar = p.find(" | ");
    std::string a = named(p.substr(0, blank));
    std::string b = named(p.substr(blank + 1, bar - blank - 1));
    if (b < a) std::swap(a, b);
    lines.insert(a + " & " + b + p.substr(bar));
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// The round trip of DB, written in the current folder, in every version.
// A database in the importer's order (parents first, brothers and sisters
// together) comes back in that order, and exports to the same text; any
// other comes back with the same people and links, brothers and sisters now
// together, and from then on unchanged.
void expect_round_trip(const FamilyDatabase& db, bool importer_order = true) {
  const Facts facts = facts_of(db);
  for (GedcomVersion v : kVersions) {
    SCOPED_TRACE(version_name(v));
    std::string first = export_gedcom(db, v).text;
    std::string imported = import_text(first);
    FamilyDatabase back = read_family();
    EXPECT_EQ(joined_in_any_order(facts_of(back)), joined_in_any_order(facts));
    if (importer_order) {
      EXPECT_EQ(joined(facts_of(back)), joined(facts));
    }
    std::string second = export_gedcom(back, v).text;
    if (importer_order) {
      EXPECT_EQ(second, first);
    }
    // What the importer wrote is in its own order: byte for byte now.
    EXPECT_EQ(import_text(second), imported);
    EXPECT_EQ(export_gedcom(read_family(), v).text, second);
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
  ASSERT_FALSE(db.people.empty());
  expect_round_trip(db);
}

TEST(RoundTrip, GeneratedDatabasesKeepTheirPeopleAndLinks) {
  TempFolder folder;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    FamilyDatabase db = generated_database(seed);
    write_family(db);
    ASSERT_NO_THROW(db = read_family());
    // Generated as the editor may leave them: a child added after others.
    expect_round_trip(db, false);
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace lin
