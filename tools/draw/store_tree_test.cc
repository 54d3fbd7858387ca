// The drawn charts over the family store: the people a chart reaches read
// from it by need, with their names, dates and places whole, and people
// given as lineacle-report takes them over the whole store.
#include "draw/store_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "draw/draw_test_support.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "support/process_run.h"
#include "support/sample_family.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Longer than the 26 characters of a chart file's name.
constexpr char kLongGiven[] = "Evangeline Rosamund";
constexpr char kLongSurname[] = "Ashcroft-Berg";
constexpr char kLongName[] = "Evangeline Rosamund Ashcroft-Berg";

// The files of the folder, but the store's own working files, which
// SQLite makes for a reader too.
std::set<std::string> files_here() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (!name.ends_with("-wal") && !name.ends_with("-shm")) names.insert(name);
  }
  return names;
}

struct DrawnRun {
  int status = -1;
  std::string err;
};

DrawnRun draw(const std::vector<std::string>& args) {
  const ProcessRun r = run_process(LINEACLE_DRAW_PATH, args);
  return {r.status, r.err};
}

// The Ash family of small_store, and Eva Berg's daughter with a long name
// (I7), born in a place longer than a chart file's place.
struct StoreDrawTest : testing::Test {
  TempFolder folder;
  SmallStore ash;
  RecordId daughter = 0;

  StoreDrawTest() {
    Store store(kStoreFileName, {.durable = false});
    Transaction tx(store);
    ash = make_small_store(tx);
    daughter = add_test_person(
        tx, {.xref = "I7",
             .given = kLongGiven,
             .surname = kLongSurname,
             .sex = "F",
             .birth_date = "ABT 12 MAR 1948",
             .birth_place = "Saint-Martin-de-Belleville, Savoie, France"});
    add_test_family(tx,
                    {.xref = "F3", .wife = ash.eva, .children = {daughter}});
    tx.commit();
  }
};

TEST_F(StoreDrawTest, ChartsShowTheStoresNamesDatesAndPlacesWhole) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> shown;
  } cases[] = {
      {"a pedigree by identifier",
       {"pedigree", "I7", "--ids", "--generations", "4"},
       {kLongName, "Eva Berg", "Ann Ash", "John Ash", "Mary Hill", "Carl Berg",
        "b. ABT 12 MAR 1948, Saint-Martin-de-Belleville",
        "b. 12 MAR 1860, Leeds", "ID I1"}},
      {"a fan by a name, case and accents ignored",
       {"fan", "evangeline rosamund", "--generations", "3"},
       {"Eva Berg", "Carl Berg", "Ann Ash"}},
      {"descendants with their partners",
       {"descendants", "I1"},
       {"John Ash", "Mary Hill", "Tom Ash", "Ann Ash", "Carl Berg", "Eva Berg",
        kLongName}},
      {"an hourglass", {"hourglass", "I4"}, {"John Ash", "Eva Berg"}},
      {"the relationship in the full search's words",
       {"relationship", "I6", "I3"},
       {"Eva Berg is Tom Ash's ", "Tom Ash is Eva Berg's Uncle", "John Ash",
        "Ann Ash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "chart.svg"});
    const DrawnRun r = draw(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string svg = read_file("chart.svg");
    // Each a text of the SVG, or the beginning of one that its box cuts.
    for (const std::string& text : c.shown) {
      EXPECT_NE(svg.find(">" + text), std::string::npos) << text;
    }
    EXPECT_EQ(geometry_faults(layout_from_svg(svg), 0.02),
              std::vector<std::string>{});
  }
  // No chart files: the store alone was read.
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));

  // What the boxes cut to fit, the family holds whole.
  Store store(kStoreFileName, {.read_only = true});
  StoreTreeReader reader(store);
  const TreePerson& p = reader.tree().people[reader.person(daughter)];
  EXPECT_EQ(display_name(p), kLongName);
  EXPECT_EQ(p.surname, kLongSurname);
  EXPECT_EQ(p.birth_place, "Saint-Martin-de-Belleville, Savoie, France");
  EXPECT_EQ(p.sex, Sex::female);
}

TEST_F(StoreDrawTest, PeopleNotFoundOrNotOneGetOneMessageAndNothingWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> says;
  } cases[] = {
      {"a name several contain",
       {"pedigree", "Ash"},
       {"lineacle-draw: 4 individuals match \"Ash\"; give one by identifier:\n",
        "\n  I1  Ash, John  b. 12 MAR 1860  d. 1931\n",
        "\n  I7  Ashcroft-Berg, Evangeline Rosamund  b. ABT 12 MAR 1948\n"}},
      {"no such name",
       {"fan", "Nobody"},
       {"lineacle-draw: no individual has the identifier Nobody or a name "
        "that contains it\n"}},
      {"no such identifier",
       {"descendants", "@I99@"},
       {"lineacle-draw: no individual has the identifier @I99@\n"}},
      {"a view record, where the view has no map of them and no files",
       {"pedigree", "3"},
       {"no family database"}},
      {"the same person twice",
       {"relationship", "I6", "@I6@"},
       {"lineacle-draw: the same individual twice\n"}},
      {"a damaged store",
       {"pedigree", "I1", "--db", "damaged"},
       {"lineacle-draw: damaged/LNACLE.TREE: damaged, or not a family store"}},
  };
  std::filesystem::create_directory("damaged");
  write_file("damaged/LNACLE.TREE", "a letter, not a family store\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::set<std::string> before = files_here();
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"-o", "chart.pdf"});
    const DrawnRun r = draw(args);
    EXPECT_EQ(r.status, 1);
    for (const std::string& text : c.says) {
      EXPECT_NE(r.err.find(text), std::string::npos) << r.err;
    }
    EXPECT_EQ(files_here(), before);
  }
}

TEST_F(StoreDrawTest, AViewRecordNumberFindsItsPersonThroughTheViewsMap) {
  // Without a map the number is the chart files' record, as without a
  // store.
  write_sample_family();
  ASSERT_EQ(draw({"pedigree", "152", "-o", "files.svg"}).status, 0);
  EXPECT_NE(read_file("files.svg").find(">Elias Ashgrove<"), std::string::npos);
  {
    Store store(kStoreFileName, {.durable = false});
    Transaction tx(store);
    write_view_map(tx, {ash.eva, ash.ann, daughter});
    tx.commit();
  }
  ASSERT_EQ(draw({"pedigree", "3", "-o", "view.svg"}).status, 0);
  EXPECT_NE(read_file("view.svg").find(std::string(">") + kLongName + "<"),
            std::string::npos);
  const DrawnRun beyond = draw({"pedigree", "152", "-o", "x.svg"});
  EXPECT_EQ(beyond.status, 1);
  EXPECT_NE(beyond.err.find("the chart view has no individual record 152"),
            std::string::npos)
      << beyond.err;
  EXPECT_FALSE(std::filesystem::exists("x.svg"));
}

bool installed(const char* path) { return access(path, X_OK) == 0; }

TEST_F(StoreDrawTest, NamesOfFontsWithCffOutlinesAreDrawnInThePdf) {
  if (!installed("/usr/bin/pdftotext") || !installed("/usr/bin/pdffonts") ||
      !installed("/usr/bin/fc-list")) {
    GTEST_SKIP() << "poppler-utils or fontconfig is not installed";
  }
  if (run_process("/usr/bin/fc-list", {":lang=zh:fontformat=CFF", "file"})
          .out.empty()) {
    GTEST_SKIP() << "no font of CFF outlines for Han is installed "
                    "(fonts-noto-cjk)";
  }
  {
    Store store(kStoreFileName, {.durable = false});
    Transaction tx(store);
    StoreRecord wang;
    wang.kind = RecordKind::kPerson;
    wang.xref = "I8";
    wang.sex = "M";
    Name name;
    name.sid = 1;
    name.value = "/\u738b/ \u5c0f\u660e";
    name.given = "\u5c0f\u660e";
    name.surname = "\u738b";
    wang.names.push_back(name);
    wang.events.push_back(test_event(2, 1, "BIRT", "1950", "\u5317\u4eac"));
    write_record(tx, wang);
    const RecordId son = wang.id;
    add_test_family(tx, {.xref = "F4", .husband = son, .wife = ash.eva});
    tx.commit();
  }
  for (const char* chart : {"pedigree", "fan"}) {
    SCOPED_TRACE(chart);
    const DrawnRun r = draw({chart, "I8", "-o", "han.pdf"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string text = run_process("/usr/bin/pdftotext", {"han.pdf", "-"}).out;
    std::erase(text, ' ');
    EXPECT_NE(text.find("\u738b\u5c0f\u660e"), std::string::npos) << text;
    // The pedigree's boxes hold the place of birth too.
    if (chart == std::string("pedigree")) {
      EXPECT_NE(text.find("\u5317\u4eac"), std::string::npos) << text;
    }
    // The Han font embedded from its own outlines, beside DejaVu Sans.
    const std::string fonts = run_process("/usr/bin/pdffonts", {"han.pdf"}).out;
    EXPECT_NE(fonts.find("CID Type 0C"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    // The same bytes again.
    const std::string first = read_file("han.pdf");
    ASSERT_EQ(draw({chart, "I8", "-o", "han.pdf"}).status, 0);
    EXPECT_EQ(read_file("han.pdf"), first);
  }
}

TEST(StoreTreeReader, ReadsOnlyThePeopleTheChartReaches) {
  TempFolder folder;
  Store store(kStoreFileName, {.durable = false});
  {
    Transaction tx(store);
    generate_store_tree(tx, 3000);
    tx.commit();
  }
  // A person far beyond the 999 records of the chart view.
  const RecordId late = find_identifier(store, "I2990");
  ASSERT_NE(late, 0);
  const DrawnRun drawn = draw({"pedigree", "I2990", "--ids", "-o", "late.svg"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  EXPECT_NE(read_file("late.svg").find(">ID I2990<"), std::string::npos);
  {
    StoreTreeReader reader(store);
    reader.add_ancestors(late, 4);
    const FamilyTree& tree = reader.tree();
    EXPECT_LE(tree.people.size(), 15u);
    EXPECT_GE(tree.people.size(), 7u);
    const TreePerson& me = tree.people[reader.person(late)];
    EXPECT_EQ(me.id, "I2990");
    ASSERT_NE(me.father, kNobody);
    ASSERT_NE(me.mother, kNobody);
    // The parents' family holds the child it was reached through.
    const TreePerson& father = tree.people[me.father];
    ASSERT_EQ(father.families.size(), 1u);
    const TreeFamily& f = tree.families[father.families[0]];
    EXPECT_EQ(partner_in(f, me.father), me.mother);
    EXPECT_NE(
        std::find(f.children.begin(), f.children.end(), reader.person(late)),
        f.children.end());
  }
  {
    // Two generations down from the first couple: them, their children and
    // the children's partners, no grandchildren.
    StoreTreeReader reader(store);
    const RecordId first = find_identifier(store, "I1");
    reader.add_descendants(first, 2);
    const FamilyTree& tree = reader.tree();
    EXPECT_LT(tree.people.size(), 30u);
    const TreePerson& founder = tree.people[reader.person(first)];
    ASSERT_FALSE(founder.families.empty());
    for (int child : tree.families[founder.families[0]].children) {
      for (int f : tree.people[child].families) {
        EXPECT_TRUE(tree.families[f].children.empty());
      }
    }
  }
}

}  // namespace
}  // namespace lin
