// GEDCOM through the family store and out again: an invented file that
// uses every structure the store keeps, and some it does not model, comes
// back with every record under its identifier and every line under it;
// its export, imported and exported again, is the same bytes. With gramps
// installed, Gramps counts the same family in its own export of its
// example tree and in ours of that export.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gedcom/database_export.h"
#include "gedcom/gedcom_record_lines.h"
#include "gedcom/import.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The Wren and Ostrowski family, invented, in 5.5.1: sources kept in a
// repository, citations on events and on a name, shared and inline notes
// continued with CONC and CONT, custom events and tags, media links inline
// and shared, a dual date and date phrases, every name part, a name
// variant, pedigrees, unknown structures under records, events, places,
// citations, link lines and the header, a submitter and a custom record.
constexpr char kEveryStructure[] = R"(0 HEAD
1 SOUR FAMILYBOOK
2 VERS 3.2
2 NAME Family Book
1 DEST ANY
1 DATE 4 JUL 2024
2 TIME 10:15:00
1 SUBM @U7@
1 FILE wren.ged
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 LANG English
1 NOTE Made by hand for the tests, with a line long enough to be cut in
2 CONC to two by a writer that keeps to the limits.
0 @U7@ SUBM
1 NAME Hedda Wren
1 ADDR 4 Mill Lane
2 CONT Thornbury
2 CITY Thornbury
0 @I1@ INDI
1 NAME Dr Tobias Aldous /van Wren/ Jr.
2 NPFX Dr
2 GIVN Tobias Aldous
2 NICK Toby
2 SPFX van
2 SURN Wren
2 NSFX Jr.
2 TYPE birth
2 SOUR @S1@
3 PAGE folio 3
2 ROMN Tobias /Wren/
3 TYPE anglicised
1 NAME Toby /Wren/
2 TYPE aka
1 SEX M
1 BIRT
2 DATE 11 FEB 1731/32
2 PLAC Thornbury, Gloucestershire, England
3 MAP
4 LATI N51.6
4 LONG W2.5
2 SOUR @S1@
3 PAGE folio 12, entry 4
3 QUAY 3
3 DATA
4 DATE 14 FEB 1731/32
4 TEXT Tobias son of Aldous Wren
3 NOTE Faded at the edge
2 NOTE @N1@
1 OCCU Miller
2 DATE FROM 1755 TO 1790
2 PLAC Thornbury
1 EVEN
2 TYPE Apprenticeship
2 DATE BET 1745 AND 1748
2 AGE 14y
2 _WITNESS @I2@
1 _MILT Served in the militia
2 DATE ABT 1760
2 PLAC Bristol
1 RESI
2 ADDR The Mill
3 CONT Mill Lane
3 CITY Thornbury
2 DATE INT 1770 (the year of the flood)
1 DEAT
2 DATE (after the second winter)
2 CAUS Fever
1 OBJE @O1@
1 OBJE
2 FILE scans/tobias.jpg
3 FORM jpeg
2 TITL Tobias at the mill
1 NOTE Tobias kept the mill for thirty-five years. His ledger survives in t
2 CONC he county archive.
2 CONT
2 CONT He was known as a fair man.
1 _UID 4F1C0A2B
1 FAMS @F1@
1 RFN 1203
0 @I2@ INDI
1 NAME Margery /Ostrowska/
2 GIVN Margery
2 SURN Ostrowska
2 _MARNM Wren
1 SEX F
1 BIRT
2 DATE CAL 1735
2 PLAC Kraków, Małopolska, Poland
1 BURI
2 DATE BEF 3 MAR 1801
2 PLAC Thornbury
1 FAMS @F1@
2 NOTE Her only marriage
0 @I3@ INDI
1 NAME Ann /Wren/
1 SEX F
1 CHR
2 DATE 2 APR 1760
1 FAMC @F1@
2 PEDI birth
0 @I4@ INDI
1 NAME Peter /Wren/
1 SEX M
1 FAMC @F1@
2 PEDI adopted
2 _NOTE taken in 1768
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 MARR
2 DATE 30 JUN 1758
2 PLAC St Mary's, Thornbury
2 SOUR Told by Ann's daughter
3 PAGE family letter
1 CHIL @I3@
1 CHIL @I4@
2 _FREL Adopted
1 _STAT Married
1 NOTE @N2@
0 @S1@ SOUR
1 TITL Parish register of Thornbury
1 AUTH St Mary's parish
1 PUBL Unpublished
1 ABBR Thornbury PR
1 TEXT Entries for 1720
2 CONT to 1800
1 REPO @R1@
2 CALN P/THO/1
3 MEDI Book
1 _CUSTOM value
0 @R1@ REPO
1 NAME Gloucestershire Archives
1 ADDR Alvin Street
2 CONT Gloucester
2 POST GL1 3DW
1 PHON 01452 425295
0 @N1@ NOTE The register's ink is faded: the day may be 11 or 14.
1 CONT Both readings are kept.
0 @N2@ NOTE A family of @ signs: a@b.
0 @O1@ OBJE
1 FILE photos/mill.png
2 FORM png
3 TYPE photo
2 TITL The mill in 1900
1 _DATE 1900
0 @P1@ _PLAC Thornbury
1 MAP
2 LATI N51.6
0 TRLR
)";

// Imports TEXT into the current folder's store, replacing what is there,
// and exports the store in VERSION.
std::string import_and_export(const std::string& text, GedcomVersion version) {
  write_file("in.ged", text);
  ImportOptions options;
  options.gedcom_path = "in.ged";
  options.replace = true;
  const ImportResult imported = import_gedcom(options);
  EXPECT_EQ(imported.outcome, ImportOutcome::kImported) << imported.message;
  ExportRequest request;
  request.version = version;
  std::string out;
  const ExportResult exported = export_text(request, &out);
  EXPECT_EQ(exported.outcome, ExportOutcome::kExported) << exported.message;
  EXPECT_TRUE(exported.from_store);
  return out;
}

TEST(StoreRoundTrip, EveryRecordAndLineComesBackAndTheExportIsAFixedPoint) {
  TempFolder folder;
  for (GedcomVersion v : {GedcomVersion::k551, GedcomVersion::k70}) {
    SCOPED_TRACE(v == GedcomVersion::k551 ? "5.5.1" : "7.0");
    const std::string first = import_and_export(kEveryStructure, v);
    std::vector<std::string> expected_missing;
    if (v == GedcomVersion::k70) {
      // 7.0 names a shared note SNOTE, where and wherever it is pointed at.
      expected_missing = {"@F1@: NOTE @N2@", "@I1@: BIRT.NOTE @N1@",
                          "@N1@: 0 NOTE The register's ink is faded: the day "
                          "may be 11 or 14.\nBoth readings are kept.",
                          "@N2@: 0 NOTE A family of @ signs: a@b."};
    }
    EXPECT_EQ(missing_lines(kEveryStructure, first, {"HEAD"}),
              expected_missing);
    // The header keeps its lines but those naming the program, version and
    // character set, which are ours.
    for (const char* line : {"DEST ANY", "DATE 4 JUL 2024", "DATE.TIME 10:15:00",
                             "SUBM @U7@", "FILE wren.ged", "LANG English"}) {
      EXPECT_TRUE(gedcom_record_lines(first).at("HEAD").count(line)) << line;
    }
    EXPECT_EQ(import_and_export(first, v), first);
  }
}

bool gramps_installed() {
  return std::system("command -v gramps >/dev/null 2>&1") == 0;
}

constexpr char kGrampsExample[] =
    "/usr/share/doc/gramps/example/gramps/example.gramps";

// Runs gramps in the current folder, which is its HOME, on family tree
// TREE: imports FROM and exports TO (the format by its name).
void gramps(const std::string& tree, const std::string& from,
            const std::string& to) {
  const std::string home = std::filesystem::current_path().string();
  const std::string command = "env -u DISPLAY HOME='" + home +
                              "' gramps -y -q -C " + tree + " -i '" + from +
                              "' -e '" + to + "' >gramps.log 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file("gramps.log");
}

// What Gramps holds of the family in GEDCOM file GED, counted in its own
// XML: people, families, events, sources, citations, notes, media.
std::vector<long> gramps_counts(const std::string& ged,
                                const std::string& tree) {
  gramps(tree, ged, tree + ".gramps");
  const std::string command =
      "zcat '" + tree + ".gramps' >'" + tree + ".xml' 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0);
  const std::string xml = read_file(tree + ".xml");
  std::vector<long> counts;
  for (const char* element : {"<person ", "<family ", "<event ", "<source ",
                              "<citation ", "<note ", "<object "}) {
    long n = 0;
    for (std::size_t at = xml.find(element); at != std::string::npos;
         at = xml.find(element, at + 1)) {
      ++n;
    }
    counts.push_back(n);
  }
  return counts;
}

TEST(StoreRoundTrip, GrampsCountsTheSameFamilyInItsExportAndInOurs) {
  if (!gramps_installed() || !std::filesystem::exists(kGrampsExample)) {
    GTEST_SKIP() << "gramps or its example tree is not installed: the "
                    "export of the store is not compared with Gramps'";
  }
  TempFolder folder;
  gramps("example", kGrampsExample, "theirs.ged");
  const std::string theirs = read_file("theirs.ged");
  const std::string ours = import_and_export(theirs, GedcomVersion::k551);
  EXPECT_EQ(missing_lines(theirs, ours, {"HEAD"}), std::vector<std::string>{});
  write_file("ours.ged", ours);
  const std::vector<long> counted = gramps_counts("theirs.ged", "theirs");
  EXPECT_EQ(counted[0], 2157);  // the example tree's people, all there
  EXPECT_EQ(gramps_counts("ours.ged", "ours"), counted);
}

}  // namespace
}  // namespace lin
