// Control and invalid bytes quoted in messages: written as \xNN, so that a
// file's identifier holding an escape sequence cannot retitle the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "console/message_text.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

TEST(EscapedForMessage, WritesControlAndInvalidBytesAsHex) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  } cases[] = {
      {"plain text", "@I12@ Smith", "@I12@ Smith"},
      {"a title sequence", "\x1b]0;pwned\x07", "\\x1b]0;pwned\\x07"},
      {"DEL and a tab", "a\x7f\tb", "a\\x7f\\x09b"},
      {"letters beyond ASCII stay", "Ren\xc3\xa9", "Ren\xc3\xa9"},
      {"a C1 control (CSI)",
       "\xc2\x9b"
       "2J",
       "\\xc2\\x9b2J"},
      {"a byte that is not UTF-8",
       "a\xff"
       "b",
       "a\\xffb"},
      {"a character cut short", "\xe2\x94", "\\xe2\\x94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(escaped_for_message(c.text), c.shown);
  }
  EXPECT_EQ(cp437_for_message("Ren\x82\x1b"), "Ren\xc3\xa9\\x1b");
}

TEST(ImportMessages, QuoteTheFilesBytesEscaped) {
  TempFolder folder;
  write_file("evil.ged",
             "0 HEAD\n1 CHAR UTF-8\n0 @I1\x1b]0;pwned\x07 INDI\n0 TRLR\n");
  pid_t child = fork();
  if (child == 0) {
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    // --strict: the bad line is the reason given, quoted from the file.
    execl(LINEACLE_IMPORT_PATH, "lineacle-import", "--strict", "evil.ged",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string message = read_file("stderr.txt");
  EXPECT_EQ(message,
            "lineacle-import: evil.ged, line 3: the cross-reference identifier "
            "@I1\\x1b]0;pwned\\x07 does not end with @\n");
}

// A root that several names contain: the program lists them on standard
// error after the refusal, their bytes escaped, and writes nothing.
TEST(ImportMessages, ListTheIndividualsARootMayMeanEscaped) {
  TempFolder folder;
  write_file("two.ged",
             "0 HEAD\n0 @A@ INDI\n1 NAME Ann /Ash\x1b[2J/\n"
             "0 @B@ INDI\n1 NAME Ann /Ashby/\n1 BIRT\n2 DATE 1890\n0 TRLR\n");
  pid_t child = fork();
  if (child == 0) {
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    execl(LINEACLE_IMPORT_PATH, "lineacle-import", "two.ged", "--root", "ash",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_EQ(read_file("stderr.txt"),
            "lineacle-import: 2 individuals match \"ash\"; give one by "
            "identifier:\n"
            "  @A@  Ash\\x1b[2J, Ann\n"
            "  @B@  Ashby, Ann    b. 1890\n");
  EXPECT_EQ(read_file("LNACLE.DB1"), "");
}

}  // namespace
}  // namespace lin
