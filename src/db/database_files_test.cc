#include "db/database_files.h"

#include <gtest/gtest.h>

#include <string>

namespace lin {
namespace {

TEST(IsDatabaseFile, KnowsEveryFileOfTheDatabaseInAnyFolder) {
  struct Case {
    const char* path;
    bool database;
  } cases[] = {
      {"LNACLE.DB1", true},
      {"LNACLE.DB2", true},
      {"LNACLE.DBJ", true},
      {"LNACLE.UND", true},
      {"LNACLE.RPT", true},
      {"LNACLE.PRN", true},
      {"LNACLE.PRM", true},
      {"LNACLE.TREE", true},
      {"LNACLE.TREE-journal", true},
      {"LNACLE.TREE-wal", true},
      {"LNACLE.TREE-shm", true},
      {"LNACLE.DBV", true},
      {"other/LNACLE.DB1", true},
      {"/home/ann/family/LNACLE.UND", true},
      {"./lnacle.und", true},
      {"LNACLE.DB1/", true},
      {"LNACLE.PDF", false},
      {"LNACLE.DB1.new-12-1", false},
      {"LNACLE.DB", false},
      {"XLNACLE.DB1", false},
      {"LNACLE.DB1/x.pdf", false},
      {"LNACLE.TREE-other", false},
      {"family.ged", false},
      {"", false},
      {"/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_database_file(c.path), c.database) << c.path;
  }
}

TEST(DatabaseFiles, EveryFileIsTheBaseAndItsExtension) {
  struct Case {
    std::string folder;
    std::string base;
  } cases[] = {
      {"", "LNACLE"},
      {".", "LNACLE"},
      {"family", "family/LNACLE"},
      {"/home/ann/family", "/home/ann/family/LNACLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string base = database_base(c.folder);
    EXPECT_EQ(base, c.base);
    EXPECT_EQ(individuals_file_name(base), c.base + ".DB1");
    EXPECT_EQ(place_file_name(base), c.base + ".DB2");
    EXPECT_EQ(save_journal_file_name(base), c.base + ".DBJ");
    EXPECT_EQ(undo_journal_file_name(base), c.base + ".UND");
    EXPECT_EQ(report_file_name(base), c.base + ".RPT");
    EXPECT_EQ(printer_file_name(base), c.base + ".PRN");
    EXPECT_EQ(family_store_file_name(base), c.base + ".TREE");
    EXPECT_EQ(in_database_folder(c.folder, kFamilyStoreFileName),
              family_store_file_name(base));
  }
  // The current folder's names are the same names.
  EXPECT_EQ(individuals_file_name(kDatabaseStem), kIndividualsFileName);
  EXPECT_EQ(family_store_file_name(kDatabaseStem), kFamilyStoreFileName);
}

}  // namespace
}  // namespace lin
