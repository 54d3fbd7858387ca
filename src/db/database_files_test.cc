#include "db/database_files.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lin
