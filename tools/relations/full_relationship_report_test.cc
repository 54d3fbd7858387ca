#include "relations/full_relationship_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "relate/relationship_search.h"
#include "relations/kinship_search.h"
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
  // A line of men STEPS generations below FATHER (and MOTHER, for the
  // first of them), named NAME and their generation; the last of them.
  int line_below(int father, int steps, const std::string& name,
                 int mother = 0) {
    for (int k = 1; k <= steps; ++k) {
      father = add({.father = father,
                    .mother = k == 1 ? mother : 0,
                    .name = name + " " + std::to_string(k)});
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
  // Nate and Nell are ninth cousins, ten generations below one couple; their
  // daughter Marcia married Hugh and then, on a further record, Ivor; Craig
  // is Marcia and Hugh's son.
  int nate, marcia, hugh, ivor, craig;
  // Brothers Colin and Cyril, sons of Alf and Ann, married sisters Deb and
  // Dot, daughters of Ben and Bess: their children Eric and Eve are double
  // first cousins.
  int cyril, eric, eve;
  // Hal and Hilda's grandchildren Jack (by Ian), Jude (by Ida) and Joy (by
  // Ivy): Jude married Joy.
  int jack, jude, joy;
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

  const int nine_father = f.add({.name = "NINE FATHER"});
  const int nine_mother = f.add({.sex = '2', .name = "NINE MOTHER"});
  f.marry(nine_father, nine_mother);
  m.nate = f.line_below(nine_father, 10, "NA", nine_mother);
  const int nell = f.line_below(nine_father, 10, "NB", nine_mother);
  f[nell].sex = '2';
  f.marry(m.nate, nell);
  m.marcia =
      f.add({.sex = '2', .father = m.nate, .mother = nell, .name = "MARCIA"});
  const int marcia2 =
      f.add({.sex = '2', .marriage_sequence = '2', .name = "MARCIA"});
  m.hugh = f.add({.name = "HUGH"});
  m.ivor = f.add({.name = "IVOR"});
  f.marry(m.marcia, m.hugh);
  f.marry(marcia2, m.ivor);
  m.craig = f.add({.father = m.hugh, .mother = m.marcia, .name = "CRAIG"});

  const int alf = f.add({.name = "ALF"});
  const int ann = f.add({.sex = '2', .name = "ANN"});
  const int ben = f.add({.name = "BEN"});
  const int bess = f.add({.sex = '2', .name = "BESS"});
  f.marry(alf, ann);
  f.marry(ben, bess);
  const int colin = f.add({.father = alf, .mother = ann, .name = "COLIN"});
  m.cyril = f.add({.father = alf, .mother = ann, .name = "CYRIL"});
  const int deb =
      f.add({.sex = '2', .father = ben, .mother = bess, .name = "DEB"});
  const int dot =
      f.add({.sex = '2', .father = ben, .mother = bess, .name = "DOT"});
  f.marry(colin, deb);
  f.marry(m.cyril, dot);
  m.eric = f.add({.father = colin, .mother = deb, .name = "ERIC"});
  m.eve = f.add({.sex = '2', .father = m.cyril, .mother = dot, .name = "EVE"});

  const int hal = f.add({.name = "HAL"});
  const int hilda = f.add({.sex = '2', .name = "HILDA"});
  f.marry(hal, hilda);
  const int ian = f.add({.father = hal, .mother = hilda, .name = "IAN"});
  const int ida =
      f.add({.sex = '2', .father = hal, .mother = hilda, .name = "IDA"});
  const int ivy =
      f.add({.sex = '2', .father = hal, .mother = hilda, .name = "IVY"});
  m.jack = f.add({.father = ian, .name = "JACK"});
  m.jude = f.add({.mother = ida, .name = "JUDE"});
  m.joy = f.add({.sex = '2', .mother = ivy, .name = "JOY"});
  f.marry(m.jude, m.joy);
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

TEST_F(FullRelationshipReportTest, AllListsOnlyLinesOfTheirOwn) {
  struct Case {
    const char* what;
    int first, second;
    Lines lines;
  };
  const Case cases[] = {
      {"a son reaches his mother's ninth-cousin parents only through her",
       m.craig,
       m.marcia,
       {"CRAIG is MARCIA's Son", "MARCIA is CRAIG's Mother", " "}},
      {"nor is he his father's in-law through his mother's parents",
       m.craig,
       m.hugh,
       {"CRAIG is HUGH's Son", "HUGH is CRAIG's Father", " "}},
      {"a daughter of ninth cousins is her father's cousin through her mother",
       m.marcia,
       m.nate,
       {"MARCIA is NA 10's Daughter", "NA 10 is MARCIA's Father",
        "MARCIA is also NA 10's Ninth Cousin Once Removed", " "}},
      {"and so is her son, past her",
       m.craig,
       m.nate,
       {"CRAIG is NA 10's Grand Son", "NA 10 is CRAIG's Grand Father",
        "CRAIG is also NA 10's Ninth Cousin Twice Removed", " "}},
      {"the two husbands of a daughter of cousins are not linked through her "
       "parents",
       m.hugh,
       m.ivor,
       {"HUGH and IVOR are not related", " "}},
      {"double first cousins: two couples, two lines",
       m.eric,
       m.eve,
       {"ERIC is EVE's First Cousin ", "EVE is ERIC's First Cousin ",
        "ERIC is also EVE's First Cousin ", " "}},
      {"an uncle by blood through one couple, by marriage through the other",
       m.cyril,
       m.eric,
       {"CYRIL is ERIC's Uncle", "ERIC is CYRIL's Nephew",
        "CYRIL is also ERIC's Uncle-in-law", " "}},
      {"the same from the nephew's side",
       m.eric,
       m.cyril,
       {"ERIC is CYRIL's Nephew", "CYRIL is ERIC's Uncle",
        "ERIC is also CYRIL's Nephew-in-law", " "}},
      {"a grandfather, not also the grandfather-in-law through his wife or "
       "through his grandson's wife, who is his granddaughter",
       m.oswin,
       m.edgar,
       {"OSWIN is EDGAR's Grand Father", "EDGAR is OSWIN's Grand Son", " "}},
      {"a grandmother",
       m.ada,
       m.leo,
       {"ADA is LEO's Grand Mother", "LEO is ADA's Grand Son", " "}},
      {"a cousin married to a cousin through the same grandparents is not "
       "also a cousin-in-law",
       m.jack,
       m.jude,
       {"JACK is JUDE's First Cousin ", "JUDE is JACK's First Cousin ", " "}},
      {"the couple of cousins",
       m.jude,
       m.joy,
       {"JUDE is JOY's Husband", "JOY is JUDE's Wife",
        "JUDE is also JOY's First Cousin ", " "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.first, c.second, /*all=*/true), c.lines);
  }
  // Without --all the nearest relation alone.
  EXPECT_EQ(run(m.eric, m.eve), (Lines{"ERIC is EVE's First Cousin ",
                                       "EVE is ERIC's First Cousin ", " "}));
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

TEST(RelationLines, AllSaysWhenTheSearchLeftRelationsOut) {
  RelationWords words;
  const std::vector<FoundRelation> found = {{Kinship::blood, 2, 2},
                                            {Kinship::blood, 3, 3}};
  const std::string note =
      "More relations are left out: their lines of descent meet too often "
      "to follow them all";
  struct Case {
    bool all, complete;
    std::size_t lines;
    bool noted;
  };
  for (const Case& c : {Case{true, false, 4, true}, Case{true, true, 3, false},
                        Case{false, false, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.all) + std::to_string(c.complete));
    const std::vector<std::string> lines =
        relation_lines(words, found, "A", "B", '1', '2', c.all, c.complete);
    ASSERT_EQ(lines.size(), c.lines);
    EXPECT_EQ(lines.back() == note, c.noted);
  }
}

}  // namespace
}  // namespace lin
