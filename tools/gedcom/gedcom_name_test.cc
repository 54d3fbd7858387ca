#include "gedcom/gedcom_name.h"

#include <gtest/gtest.h>

#include <vector>

namespace lin {
namespace {

// A name as a file gives it: the value, the pieces and the kind.
struct Given {
  const char* value;
  NamePieces pieces = {};
  NameKind kind = NameKind::kName;
};

TEST(RecordName, PutsTheSurnameFirstAndFitsTwentySixCharacters) {
  struct Case {
    const char* what;
    std::vector<Given> names;
    const char* record;
    int unknown;
  };
  const Case cases[] = {
      {"plain", {{"John /Smith/"}}, "Smith, John", 0},
      {"suffix", {{"John /Smith/ Jr."}}, "Smith, John, Jr.", 0},
      {"a suffix without given names", {{"/Smith/ Jr."}}, "Smith, Jr.", 0},
      {"a suffix without a surname", {{"John // Jr."}}, "John Jr.", 0},
      {"surname first in the file", {{"/Nagy/ Ilona"}}, "Nagy, Ilona", 0},
      {"no surname", {{"John //"}}, "John", 0},
      {"surname only", {{"/Smith/"}}, "Smith", 0},
      {"pieces only", {{"", {"Mary Ann", "Lee"}}}, "Lee, Mary Ann", 0},
      {"pieces beside a name without slashes",
       {{"Mary Lee", {"", "Lee"}}},
       "Lee, Mary",
       0},
      {"runs of blanks closed up",
       {{"Ann   Marie  /van   Dyke/"}},
       "van Dyke, Ann Marie",
       0},
      {"middle given names go before the last",
       {{"John Jacob Jingleheimer /Schmidt/"}},
       "Schmidt, John Jingleheimer",
       0},
      {"initials before any given name goes",
       {{"Friedrich Wilhelm /Müller-Lüdenscheidt/"}},
       "M\x81ller-L\x81"
       "denscheidt, F. W.",
       0},
      {"the first given name an initial when it does not fit",
       {{"Friedrich /Müller-Lüdenscheidt/"}},
       "M\x81ller-L\x81"
       "denscheidt, F.",
       0},
      {"a surname too long for a given name ends without a comma",
       {{"Rose /Wolfeschlegelsteinhausen/"}},
       "Wolfeschlegelsteinhausen",
       0},
      {"a romanised variant for a script with no Latin form",
       {{"Μαρία /Παπαδοπούλου/"},
        {"Maria /Papadopoulou/", {}, NameKind::kRomanised}},
       "Papadopoulou, Maria",
       0},
      {"a Latin name is kept even with a variant",
       {{"Renée /Dupré/"}, {"Renee /Dupre/", {}, NameKind::kRomanised}},
       "Dupr\x82, Ren\x82"
       "e",
       0},
      {"another script with no variant is spelled",
       {{"Ольга /Жукова/"}},
       "Zhukova, Olga",
       0},
      {"a script spelled by ICU", {{"健二 /田中/"}}, "Tian Zhong, Jian Er", 0},
      {"a suffix after the surname stays after the given names",
       {{"Ann Columbia /Willis/ Jr."}},
       "Willis, Ann Columbia, Jr.",
       0},
      {"given names become initials before the suffix goes",
       {{"William Columbia /Willis/ Jr."}},
       "Willis, William C., Jr.",
       0},
      {"a suffix from NSFX",
       {{"Henry /Tudor/", {"", "", "", "", "VIII"}}},
       "Tudor, Henry, VIII",
       0},
      {"given names go before the suffix",
       {{"Karl Friedrich August /Hohenzollern/ III"}},
       "Hohenzollern, Karl A., III",
       0},
      {"the first given name an initial before the suffix goes (VII)",
       {{"Maximilian /Oberschwarzenberg/ VII"}},
       "Oberschwarzenberg, M., VII",
       0},
      {"the suffix gives up its comma before it goes (VIII)",
       {{"Maximilian /Oberschwarzenberg/ VIII"}},
       "Oberschwarzenberg, M. VIII",
       0},
      {"a Roman numeral among the given names stays whole",
       {{"Henry VII /Tudor/ King of England"}},
       "Tudor, Henry VII, King of",
       0},
      {"built from the pieces, the whole title left out where room is short",
       {{"Lt. Cmndr. Joseph \"John\" /de Allen/ jr.",
         {"Joseph", "Allen", "Lt. Cmndr.", "de", "jr."}}},
       "de Allen, Joseph, jr.",
       0},
      {"a comma of GIVN separates given names",
       {{"Louis /CAPET/", {"Louis, XIV", "CAPET"}}},
       "CAPET, Louis XIV",
       0},
      {"a comma among the given names of the value",
       {{"Jacob, Sr. /Fox/"}},
       "Fox, Jacob Sr.",
       0},
      {"a leading comma leaves no empty given name",
       {{", David /FitzGerald/"}},
       "FitzGerald, David",
       0},
      {"a comma of SURN separates surnames",
       {{"Lewis Anderson /Garner von Zieliński/ Sr",
         {"Lewis Anderson", "Garner, Zieliński", "Dr.", "", "Sr"}}},
       "Garner Zielinski, L. A. Sr",
       0},
      {"a title kept where there is room",
       {{"Sir John /Moore/", {"", "", "Sir"}}},
       "Moore, Sir John",
       0},
      {"pieces over a value with a slash in a title",
       {{"John (4th/6th Baron) /GREYSTOKE (GREYSTOCK)/",
         {"John", "Greystoke"}}},
       "Greystoke, John",
       0},
      {"slashes inside parentheses do not mark the surname",
       {{"Anna (née /Kos/) /Lis/"}},
       "Lis, Anna (n\x82"
       "e /Kos/)",
       0},
      {"a surname prefix the value already holds",
       {{"Ludwig /van Beethoven/", {"", "", "", "van"}}},
       "van Beethoven, Ludwig",
       0},
      {"two pairs of slashes, two surnames",
       {{"Maria /Garcia/ /Lopez/"}},
       "Garcia Lopez, Maria",
       0},
      {"nothing", {}, "(no name)", 0},
      {"empty", {{"  //  "}}, "(no name)", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<GedcomName> names;
    for (const Given& g : c.names) {
      const NamePieces& p = g.pieces;
      bool any = !p.given.empty() || !p.surname.empty() || !p.title.empty() ||
                 !p.surname_prefix.empty() || !p.suffix.empty();
      names.push_back({g.value, g.kind, any ? &g.pieces : nullptr});
    }
    RecordName n = record_name(names);
    EXPECT_EQ(n.text, c.record);
    EXPECT_EQ(n.unknown, c.unknown);
    EXPECT_LE(n.text.size(), 26u);
  }
}

}  // namespace
}  // namespace lin
