// The sample family of examples/: it builds, loads, and holds what every
// chart needs to show something real.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "db/database.h"
#include "sample/sample_source.h"
#include "state.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {

namespace {

struct SampleFamilyTest : testing::Test {
  TempFolder folder;
  ScriptedPlatform fake;
  State s{fake};
  SampleDatabase db;

  void SetUp() override {
    db = build_sample_database(read_file(LINEACLE_SAMPLE_SOURCE), "sample_family.txt");
    write_sample_database(db, ".");
    load_database(s);
  }

  const PersonTables& t() const { return s.people; }

  std::set<int> ancestors(int n, int generations) const {
    std::set<int> out;
    if (n == 0) return out;
    if (generations == 0) return {n};
    for (int parent : {t().father[n], t().mother[n]}) {
      std::set<int> more = ancestors(parent, generations - 1);
      out.insert(more.begin(), more.end());
    }
    return out;
  }
  int generations(int n) const {
    if (n == 0) return 0;
    return 1 + std::max(generations(t().father[n]), generations(t().mother[n]));
  }
};

TEST_F(SampleFamilyTest, BuildsAndLoadsWhole) {
  EXPECT_GE(db.person_count, 140);
  EXPECT_EQ(t().person_count, db.person_count);
  EXPECT_EQ(std::filesystem::file_size("LNACLE.DB1"),
            static_cast<std::uintmax_t>(db.person_count) * 82);
  EXPECT_EQ(std::filesystem::file_size("LNACLE.DB2"),
            static_cast<std::uintmax_t>(db.place_count) * 20);

  // The founders and a known child.
  EXPECT_EQ(t().person_name[1], "Ashgrove, Tobias");
  EXPECT_EQ(t().spouse[1], 2);
  EXPECT_EQ(t().father[7], 1);
  EXPECT_EQ(t().mother[7], 2);

  // A man married twice: his further record straight after the first, each
  // wife pointing at the record of her marriage, children of each marriage
  // naming that record.
  EXPECT_EQ(t().person_name[41], "Stavely, Linus");
  EXPECT_EQ(t().person_name[42], "Stavely, Linus");
  EXPECT_FALSE(read_person_record(s, 41).is_further_marriage());
  EXPECT_TRUE(read_person_record(s, 42).is_further_marriage());
  EXPECT_EQ(t().spouse[t().spouse[41]], 41);
  EXPECT_EQ(t().spouse[t().spouse[42]], 42);
  EXPECT_EQ(t().father[67], 41);
  EXPECT_EQ(t().father[73], 42);

  PersonRecord founder = read_person_record(s, 1);
  EXPECT_EQ(founder.field(PersonField::marriage_date).substr(5), "1724");
  long place = founder.number(PersonField::marriage_place_record);
  ASSERT_GE(place, 1);
  EXPECT_EQ(s.place_file.read(place), "Hollin Cross        ");
}

TEST_F(SampleFamilyTest, HoldsWhatTheChartsShow) {
  const int count = t().person_count;
  int deepest = 0;
  int further_records = 0;
  int half_sibling_pairs = 0;
  int largest_family = 0;
  bool cousins_married = false;
  for (int n = 1; n <= count; ++n) {
    SCOPED_TRACE(n);
    EXPECT_LT(t().father[n], n);
    EXPECT_LT(t().mother[n], n);
    if (t().spouse[n] != 0) {
      EXPECT_EQ(t().spouse[t().spouse[n]], n);
    }
    deepest = std::max(deepest, generations(n));

    PersonRecord r = read_person_record(s, n);
    for (PersonField f : {PersonField::birth_date, PersonField::death_date,
                          PersonField::marriage_date}) {
      std::string year = r.field(f).substr(5);
      EXPECT_TRUE(year == "    " ||
                  year.find_first_not_of("0123456789") == std::string::npos)
          << r.field(f);
    }
    for (PersonField f :
         {PersonField::birth_place_record, PersonField::death_place_record,
          PersonField::marriage_place_record}) {
      EXPECT_LE(r.number(f), db.place_count);
    }
    if (r.is_further_marriage()) {
      ++further_records;
      EXPECT_EQ(t().person_name[n], t().person_name[n - 1]);
      EXPECT_EQ(t().father[n], t().father[n - 1]);
      EXPECT_EQ(t().mother[n], t().mother[n - 1]);
    }
    int children = 0;
    for (int k = n + 1; k <= count; ++k) {
      if (t().father[k] == n || t().mother[k] == n) ++children;
      bool one_parent_shared =
          (t().father[k] == t().father[n]) != (t().mother[k] == t().mother[n]);
      if (t().father[n] && t().mother[n] && t().father[k] && t().mother[k] &&
          one_parent_shared) {
        ++half_sibling_pairs;
      }
    }
    largest_family = std::max(largest_family, children);
    int sp = t().spouse[n];
    if (sp > n) {
      std::set<int> a = ancestors(n, 3), b = ancestors(sp, 3);
      for (int x : a) cousins_married = cousins_married || b.count(x) > 0;
    }
  }
  EXPECT_GE(deepest, 9);
  EXPECT_GE(further_records, 3);
  EXPECT_GE(half_sibling_pairs, 2);
  EXPECT_GE(largest_family, 10);
  EXPECT_TRUE(cousins_married);

  // Third cousins: great-great-grandparents shared, great-grandparents not.
  EXPECT_FALSE(ancestors(152, 3).empty());
  std::set<int> a4 = ancestors(152, 4), b4 = ancestors(156, 4);
  std::set<int> a3 = ancestors(152, 3), b3 = ancestors(156, 3);
  bool share4 = false, share3 = false;
  for (int x : a4) share4 = share4 || b4.count(x) > 0;
  for (int x : a3) share3 = share3 || b3.count(x) > 0;
  EXPECT_TRUE(share4);
  EXPECT_FALSE(share3);
}

TEST(SampleSourceTest, FaultsAreReportedWithTheirLine) {
  const std::string places = "place 1 | Marrowby\n";
  struct Case {
    const char* what;
    std::string source;
    std::string message;
  };
  const Case cases[] = {
      {"number out of order", places + "2 | M | 0 | 0 | 0 | 1 | A, B\n",
       "S:2: individual 2 should be number 1"},
      {"parent after child",
       places + "1 | M | 2 | 0 | 0 | 1 | A, B\n2 | F | 0 | 0 | 0 | 1 | C, D\n",
       "S:2: father 2 is not between 0 and 0"},
      {"bad sex", places + "1 | X | 0 | 0 | 0 | 1 | A, B\n",
       "S:2: sex \"X\" is not M or F"},
      {"long name",
       places + "1 | M | 0 | 0 | 0 | 1 | " + std::string(27, 'N') + "\n",
       "S:2: a name has 1 to 26 characters"},
      {"unknown place",
       places + "1 | M | 0 | 0 | 0 | 1 | A, B | 1890 | Nowhere\n",
       "S:2: no place \"Nowhere\""},
      {"date without a year",
       places + "\n# note\n1 | M | 0 | 0 | 0 | 1 | A, B | 4JUN\n",
       "S:4: born \"4JUN\" is not a date of 9 characters at most ending in the "
       "year"},
      {"date in another form than the stored one",
       places + "1 | M | 0 | 0 | 0 | 1 | A, B | 1890 | | ABT1950\n",
       "S:2: died \"ABT1950\" is not written as 4Jun1890, Mar1890, abt. 1890 "
       "or 1880-1890"},
      {"further record of another name",
       places + "1 | M | 0 | 0 | 0 | 1 | A, B\n2 | M | 0 | 0 | 0 | 2 | A, C\n",
       "S:3: a further-marriage record follows a record of the same name"},
      {"spouse missing", places + "1 | M | 0 | 0 | 5 | 1 | A, B\n",
       "S:2: spouse 5 is not given"},
      {"place out of order", "place 2 | Marrowby\n",
       "S:1: place 2 should be place 1"},
      {"too few fields", places + "1 | M | 0 | 0\n",
       "S:2: an individual has 7 to 13 fields separated by \"|\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      build_sample_database(c.source, "S");
      ADD_FAILURE() << "no error";
    } catch (const SampleSourceError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(SampleSourceTest, FieldsGoWhereTheRecordHasThem) {
  SampleDatabase db = build_sample_database(
      "place 1 | Marrowby\nplace 2 | Saltmere\n"
      "1 | F | 0 | 0 | 2 | 1 | Ash, Ann | 4Jun1890 | Saltmere | abt. 1950 |"
      "  | Mar1911 | Marrowby\n"
      "2 | M | 0 | 0 | 1 | 1 | Oak, Ned\n",
      "S");
  EXPECT_EQ(db.person_count, 2);
  EXPECT_EQ(db.place_count, 2);
  EXPECT_EQ(db.places, "Marrowby            Saltmere            ");
  PersonRecord ann{db.individuals.substr(0, 82)};
  EXPECT_EQ(ann.sex(), '2');
  EXPECT_EQ(ann.number(PersonField::spouse_number), 2);
  EXPECT_EQ(ann.field(PersonField::birth_date), " 4Jun1890");
  EXPECT_EQ(ann.number(PersonField::birth_place_record), 2);
  EXPECT_EQ(ann.number(PersonField::death_place_record), 0);
  EXPECT_EQ(ann.field(PersonField::death_date), "abt. 1950");
  EXPECT_EQ(ann.field(PersonField::marriage_date), "  Mar1911");
  EXPECT_EQ(ann.number(PersonField::marriage_place_record), 1);
  EXPECT_EQ(ann.field(PersonField::name), "Ash, Ann" + std::string(18, ' '));
}

TEST(SampleSourceTest, AFolderThatCannotTakeTheFilesIsAnError) {
  TempFolder folder;
  SampleDatabase db;
  try {
    write_sample_database(db, "missing");
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()),
              "missing/LNACLE.DB1: No such file or directory");
  }
}

}  // namespace

}  // namespace lin
