#include "relations/full_relationship_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "relate/relationship_search.h"
#include "state.h"
#include "support/person_records.h"
#include "support/recording_platform.h"
#include "support/screen_text.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Builds a family record by record, numbering them from 1.
struct FamilyBuilder {
  std::vector<PersonSpec> people;

  int add(PersonSpec p) {
    p.number = static_cast<int>(people.size()) + 1;
    people.push_back(p);
    return p.number;
  }
  void marry(int a, int b) {
    people[a - 1].spouse = b;
    people[b - 1].spouse = a;
  }
  // A line of men STEPS generations below FATHER, named NAME and their
  // generation; the last of them.
  int line_below(int father, int steps, const std::string& name) {
    for (int k = 1; k <= steps; ++k) {
      father = add({.father = father, .name = name + " " + std::to_string(k)});
    }
    return father;
  }
  PersonSpec& operator[](int n) { return people[n - 1]; }
};

// The families of the tests, invented for them.
struct Family {
  // The Marshes: Oswin and Ada's children Basil and Clara; Basil's children
  // Edgar, Joan and Leo by Dora; Clara's daughter Fay by Guy. Edgar married
  // his cousin Fay, Joan married Karl, Leo married Mae.
  int oswin, ada, basil, clara, dora, guy, edgar, fay, joan, karl, leo, mae;
  // Ned married Olga and then, on a further record, Pia: Quinn is Olga's
  // daughter, Rolf Pia's son; Seth (sex not recorded) is Quinn's child.
  int ned, olga, ned2, pia, quinn, rolf, seth;
  // Eight generations below the Fenwicks' two sons: seventh cousins.
  int fen_a, fen_b;
  // Ulla is the common ancestor six generations above both Amos's father's
  // line and Bea's father's line; Vera five above Bea's mother and six above
  // Amos's mother: nearest, but later in slot order.
  int amos, bea;
  // Piers and Wren are first cousins through their fathers, and Piers's
  // brother is Wren's mother's grandfather.
  int piers, wren;
  int tom;  // related to nobody
};

Family build(FamilyBuilder& f) {
  Family m{};
  m.oswin = f.add({.name = "OSWIN"});
  m.ada = f.add({.sex = '2', .name = "ADA"});
  f.marry(m.oswin, m.ada);
  m.basil = f.add({.father = m.oswin, .mother = m.ada, .name = "BASIL"});
  m.clara =
      f.add({.sex = '2', .father = m.oswin, .mother = m.ada, .name = "CLARA"});
  m.dora = f.add({.sex = '2', .name = "DORA"});
  m.guy = f.add({.name = "GUY"});
  f.marry(m.basil, m.dora);
  f.marry(m.guy, m.clara);
  m.edgar = f.add({.father = m.basil, .mother = m.dora, .name = "EDGAR"});
  m.fay =
      f.add({.sex = '2', .father = m.guy, .mother = m.clara, .name = "FAY"});
  f.marry(m.edgar, m.fay);
  m.joan =
      f.add({.sex = '2', .father = m.basil, .mother = m.dora, .name = "JOAN"});
  m.karl = f.add({.name = "KARL"});
  f.marry(m.joan, m.karl);
  m.leo = f.add({.father = m.basil, .mother = m.dora, .name = "LEO"});
  m.mae = f.add({.sex = '2', .name = "MAE"});
  f.marry(m.leo, m.mae);

  m.ned = f.add({.name = "NED"});
  m.ned2 = f.add({.marriage_sequence = '2', .name = "NED"});
  m.olga = f.add({.sex = '2', .name = "OLGA"});
  m.pia = f.add({.sex = '2', .name = "PIA"});
  f.marry(m.ned, m.olga);
  f.marry(m.ned2, m.pia);
  m.quinn =
      f.add({.sex = '2', .father = m.ned, .mother = m.olga, .name = "QUINN"});
  m.rolf = f.add({.father = m.ned2, .mother = m.pia, .name = "ROLF"});
  m.seth = f.add({.sex = '0', .mother = m.quinn, .name = "SETH"});

  const int fenwick = f.add({.name = "FENWICK"});
  m.fen_a = f.line_below(fenwick, 8, "FEN A");
  m.fen_b = f.line_below(fenwick, 8, "FEN B");

  const int ulla = f.add({.sex = '2', .name = "ULLA"});
  const int vera = f.add({.sex = '2', .name = "VERA"});
  const int amos_father = f.line_below(ulla, 5, "UA");
  const int bea_father = f.line_below(ulla, 5, "UB");
  const int amos_mother = f.line_below(vera, 5, "VA");
  const int bea_mother = f.line_below(vera, 4, "VB");
  f[amos_mother].sex = '2';
  f[bea_mother].sex = '2';
  m.amos =
      f.add({.father = amos_father, .mother = amos_mother, .name = "AMOS"});
  m.bea = f.add(
      {.sex = '2', .father = bea_father, .mother = bea_mother, .name = "BEA"});
  const int grandfather = f.add({.name = "GRANDFATHER"});
  const int piers_father = f.add({.father = grandfather, .name = "PF"});
  const int wren_father = f.add({.father = grandfather, .name = "WF"});
  m.piers = f.add({.father = piers_father, .name = "PIERS"});
  const int brother = f.add({.father = piers_father, .name = "BROTHER"});
  const int wren_mother = f.line_below(brother, 2, "WM");
  f[wren_mother].sex = '2';
  m.wren = f.add({.sex = '2',
                  .father = wren_father,
                  .mother = wren_mother,
                  .name = "WREN"});
  m.tom = f.add({.name = "TOM"});
  return m;
}

struct FullRelationshipReportTest : testing::Test {
  FullRelationshipReportTest() {
    FamilyBuilder f;
    m = build(f);
    make_individuals_file(f.people);
    s.settings.report_file_on = "Y";
    s.report_file.open_append("LNACLE.RPT");
  }

  // The report lines after the four-line heading, by the full search (or,
  // with EXACT, by the chart module's).
  std::vector<std::string> run(int first, int second, bool all = false,
                               bool exact = false) {
    s.settings.selected_person = first;
    s.settings.second_person = second;
    const std::size_t before = lines_of(read_file("LNACLE.RPT")).size();
    fake.keys({kEsc});
    if (exact) {
      relationship_search(s);
    } else {
      full_relationship_report(s, all);
    }
    std::vector<std::string> lines = lines_of(read_file("LNACLE.RPT"));
    EXPECT_EQ(fake.keys_left(), 0u);
    EXPECT_GE(lines.size(), before + 4);
    return {lines.begin() + static_cast<long>(before) + 4, lines.end()};
  }

  TempFolder folder;
  RecordingPlatform fake;
  State s{fake};
  Family m;
};

using Lines = std::vector<std::string>;

TEST_F(FullRelationshipReportTest, FindsWhatTheSixGenerationSearchCannot) {
  struct Case {
    const char* what;
    int first, second;
    Lines exact, full;
  };
  const Case cases[] = {
      {"seventh cousins",
       m.fen_a,
       m.fen_b,
       {"FEN A 8 and FEN B 8 are not related", " "},
       {"FEN A 8 is FEN B 8's Seventh Cousin ",
        "FEN B 8 is FEN A 8's Seventh Cousin ", " "}},
      {"a great-great-great-great-great-great-grandfather",
       m.fen_a - 8,
       m.fen_a,
       {"FENWICK and FEN A 8 are not related", " "},
       {"FENWICK is FEN A 8's Great-Great-Great-Great-Great-Great-Grand Father",
        "FEN A 8 is FENWICK's Great-Great-Great-Great-Great-Great-Grand Son",
        " "}},
      {"a cousin of the wife",
       m.karl,
       m.fay,
       {"KARL and FAY are not related", " "},
       {"KARL is FAY's First Cousin-in-law",
        "FAY is KARL's First Cousin-in-law", " "}},
      {"the grandfather of the wife",
       m.oswin,
       m.karl,
       {"OSWIN and KARL are not related", " "},
       {"OSWIN is KARL's Grand Father-in-law",
        "KARL is OSWIN's Grand Son-in-law", " "}},
      {"the aunt of the wife",
       m.clara,
       m.karl,
       {"CLARA and KARL are not related", " "},
       {"CLARA is KARL's Aunt-in-law", "KARL is CLARA's Nephew-in-law", " "}},
      {"the wife of a nephew",
       m.mae,
       m.clara,
       {"MAE and CLARA are not related", " "},
       {"MAE is CLARA's Neice-in-law", "CLARA is MAE's Aunt-in-law", " "}},
      {"the wife of the wife's nephew, an in-law of an in-law",
       m.mae,
       m.guy,
       {"MAE and GUY are not related", " "},
       {"MAE is GUY's Neice-in-law", "GUY is MAE's Uncle-in-law", " "}},
      {"the nearest common ancestor, not the first in slot order",
       m.amos,
       m.bea,
       {"AMOS is BEA's Fifth Cousin ", "BEA is AMOS's Fifth Cousin ", " "},
       {"AMOS is BEA's Fourth Cousin Once Removed",
        "BEA is AMOS's Fourth Cousin Once Removed", " "}},
      {"cousins who married",
       m.edgar,
       m.fay,
       {"EDGAR is FAY's First Cousin ", "FAY is EDGAR's First Cousin ", " "},
       {"EDGAR is FAY's Husband", "FAY is EDGAR's Wife", " "}},
      {"half-siblings through a second marriage",
       m.quinn,
       m.rolf,
       {"QUINN is ROLF's Sister", "ROLF is QUINN's Brother", " "},
       {"QUINN is ROLF's Half-Sister", "ROLF is QUINN's Half-Brother", " "}},
      {"the half-brother of a mother, sex of the child not recorded",
       m.rolf,
       m.seth,
       {"ROLF is SETH's Uncle", "SETH is ROLF's Nephew/Niece", " "},
       {"ROLF is SETH's Half-Uncle", "SETH is ROLF's Half-Nephew/Niece", " "}},
      {"a step-mother through the further marriage",
       m.pia,
       m.quinn,
       {"PIA is QUINN's Mother-in-law", "QUINN is PIA's Daughter-in-law", " "},
       {"PIA is QUINN's Step-Mother", "QUINN is PIA's Step-Daughter", " "}},
      {"a step-daughter, from her side",
       m.quinn,
       m.pia,
       {"QUINN is PIA's Daughter-in-law", "PIA is QUINN's Mother-in-law", " "},
       {"QUINN is PIA's Step-Daughter", "PIA is QUINN's Step-Mother", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second, false, /*exact=*/true), c.exact);
    EXPECT_EQ(run(c.first, c.second), c.full);
  }
}

TEST_F(FullRelationshipReportTest,
       AgreesWithTheSixGenerationSearchOnPlainCases) {
  struct Case {
    const char* what;
    int first, second;
  };
  const Case cases[] = {
      {"father and son", m.basil, m.edgar},
      {"grandmother", m.ada, m.leo},
      {"full brothers", m.edgar, m.leo},
      {"aunt", m.clara, m.joan},
      {"father-in-law", m.ned, m.rolf},
      {"son-in-law", m.karl, m.basil},
      {"brother-in-law through the sister", m.karl, m.leo},
      {"spouses", m.ned2, m.olga},
      {"not related", m.tom, m.oswin},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second), run(c.first, c.second, false, true));
  }
}

TEST_F(FullRelationshipReportTest, AllListsEveryFurtherRelationNearestFirst) {
  struct Case {
    const char* what;
    int first, second;
    Lines lines;
  };
  const Case cases[] = {
      {"cousins who married, and both grandparents shared",
       m.edgar,
       m.fay,
       {"EDGAR is FAY's Husband", "FAY is EDGAR's Wife",
        "EDGAR is also FAY's First Cousin ", " "}},
      {"brothers are not also cousins through their grandparents; one "
       "married their cousin",
       m.edgar,
       m.leo,
       {"EDGAR is LEO's Brother", "LEO is EDGAR's Brother",
        "EDGAR is also LEO's First Cousin-in-law", " "}},
      {"the nearer of the two sides first: a great-great-uncle before a "
       "first cousin",
       m.piers,
       m.wren,
       {"PIERS is WREN's Great-Great-Uncle",
        "WREN is PIERS's Great-Great-Neice",
        "PIERS is also WREN's First Cousin ", " "}},
      {"a cousin who is also the husband's brother",
       m.leo,
       m.fay,
       {"LEO is FAY's First Cousin ", "FAY is LEO's First Cousin ",
        "LEO is also FAY's Brother-in-law", " "}},
      {"the same from her side",
       m.fay,
       m.leo,
       {"FAY is LEO's First Cousin ", "LEO is FAY's First Cousin ",
        "FAY is also LEO's Sister-in-law", " "}},
      {"a cousin of the husband, and the wife of his brother: the in-law of "
       "an in-law is left out when a nearer relation exists",
       m.fay,
       m.mae,
       {"FAY is MAE's First Cousin-in-law", "MAE is FAY's First Cousin-in-law",
        " "}},
      {"one relation only",
       m.quinn,
       m.rolf,
       {"QUINN is ROLF's Half-Sister", "ROLF is QUINN's Half-Brother", " "}},
      {"nothing", m.tom, m.bea, {"TOM and BEA are not related", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second, /*all=*/true), c.lines);
  }
}

TEST_F(FullRelationshipReportTest, TwoRecordsOfOnePersonAreTheSameIndividual) {
  for (auto [first, second] : {std::pair{m.ned, m.ned2}, {m.edgar, m.edgar}}) {
    s.settings.selected_person = first;
    s.settings.second_person = second;
    fake.keys({kEsc});
    fake.frames.clear();
    full_relationship_report(s, true);
    ASSERT_FALSE(fake.frames.empty());
    EXPECT_EQ(row_text(fake.frames.back(), 25).substr(0, 43),
              "Same Individual for 1st and 2nd SELECT ... ");
    EXPECT_EQ(read_file("LNACLE.RPT"), "");
  }
}

}  // namespace
}  // namespace lin
