// The export as another genealogy program reads it: Gramps imports it
// without errors, with as many people and families. Runs when gramps is
// installed (it is too large a package for every build machine).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "family/family_database.h"
#include "gedcom/gedcom_export.h"
#include "sample/sample_source.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

bool gramps_installed() {
  return std::system("command -v gramps >/dev/null 2>&1") == 0;
}

long records_of(const std::string& text, const std::string& tag) {
  long n = 0;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("0 @", 0) == 0 && l.size() > tag.size() &&
        l.compare(l.size() - tag.size() - 1, tag.size() + 1, " " + tag) == 0) {
      ++n;
    }
  }
  return n;
}

TEST(GrampsImport, ReadsTheExportWithoutErrorsAndWithEveryoneInIt) {
  if (!gramps_installed()) {
    GTEST_SKIP() << "gramps is not installed: the export is not checked "
                    "against it";
  }
  TempFolder folder;
  std::ifstream in(LINEACLE_SAMPLE_SOURCE);
  std::stringstream source;
  source << in.rdbuf();
  SampleDatabase sample = build_sample_database(source.str(), "sample");
  write_file("LNACLE.DB1", sample.individuals);
  write_file("LNACLE.DB2", sample.places);
  const FamilyDatabase db = read_family();
  const std::string home = folder.path().string();
  for (GedcomVersion v : {GedcomVersion::k551, GedcomVersion::k70}) {
    const bool v7 = v == GedcomVersion::k70;
    SCOPED_TRACE(v7 ? "7.0" : "5.5.1");
    GedcomExport exported = export_gedcom(db, v);
    write_file("tree.ged", exported.text);
    std::remove("back.ged");
    // Gramps keeps its trees under HOME: a home of the test's own.
    std::string command = "cd '" + home + "' && env -u DISPLAY HOME='" + home +
                          "' gramps -y -q -C tree" + (v7 ? "7" : "5") +
                          " -i tree.ged -e back.ged >gramps.log 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_file("gramps.log");
    std::string log = read_file("gramps.log");
    // Gramps 5.1 reads no 7.0 and says so, but takes in what it knows.
    if (!v7) {
      EXPECT_NE(log.find("GEDCOM import report: No errors detected"),
                std::string::npos)
          << log;
    }
    std::string back = read_file("back.ged");
    EXPECT_EQ(records_of(back, "INDI"), exported.counts.individuals);
    EXPECT_EQ(records_of(back, "FAM"), exported.counts.families);
  }
}

}  // namespace
}  // namespace lin
