#include "console/file_identity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

TEST(IsSameFile, FollowsLinksAndOtherPathsToTheOneFile) {
  TempFolder folder;
  write_file("file", "x");
  write_file("other", "x");
  fs::create_symlink("file", "link");
  fs::create_hard_link("file", "hard");
  fs::create_directory("sub");
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"file", "file", true},        {"file", "link", true},
      {"file", "hard", true},        {"file", "sub/../file", true},
      {"file", "other", false},      {"file", "missing", false},
      {"missing", "missing", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " and " + c.b);
    EXPECT_EQ(is_same_file(c.a, c.b), c.same);
  }
}

}  // namespace
}  // namespace lin
