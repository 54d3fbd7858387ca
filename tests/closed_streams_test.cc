// The programs started with standard output or standard error closed: no
// file they open may take the closed descriptor, and output that cannot be
// written is a failure, never silence.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/person_records.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Runs PROGRAM with ARGS in the current folder, with descriptor CLOSED
// closed and the other two of 0-2 on /dev/null; answers the exit status.
int run_with_closed(const char* program, const std::vector<std::string>& args,
                    int closed) {
  pid_t child = fork();
  if (child == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    for (int fd = 0; fd <= 2; ++fd) dup2(null_fd, fd);
    close(null_fd);
    close(closed);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const std::string& a : args)
      argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program, argv.data());
    _exit(127);
  }
  int status = -1;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

TEST(ClosedStandardStreams, NoFileTakesTheirPlaceAndLostOutputFails) {
  struct Case {
    const char* what;
    const char* program;
    std::vector<std::string> args;
    int closed;
    int status;
  };
  const Case cases[] = {
      {"the printer on standard output, closed",
       LINEACLE_REPORT_PATH,
       {"pedigree", "1", "--printer", "/dev/stdout"},
       1,
       1},
      {"the printer on standard error, closed",
       LINEACLE_REPORT_PATH,
       {"pedigree", "1", "--printer", "/dev/stderr"},
       2,
       1},
      {"a report to a closed standard output",
       LINEACLE_REPORT_PATH,
       {"family", "1"},
       1,
       1},
      {"the import's summary to a closed standard output",
       LINEACLE_IMPORT_PATH,
       {"family.ged", "--force"},
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_individuals_file({{.number = 1, .sex = '1', .name = "ASH, JOHN"}});
    make_place_file({"Leeds"});
    write_file("family.ged",
               "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Ash/\n0 TRLR\n");
    const std::string db1 = read_file("LNACLE.DB1");
    const std::string db2 = read_file("LNACLE.DB2");
    EXPECT_EQ(run_with_closed(c.program, c.args, c.closed), c.status);
    if (std::string(c.program) == LINEACLE_REPORT_PATH) {
      EXPECT_EQ(read_file("LNACLE.DB1"), db1);
      EXPECT_EQ(read_file("LNACLE.DB2"), db2);
    } else {
      // The database was written; only the summary was lost.
      EXPECT_NE(read_file("LNACLE.DB1").find("Ash, Ann"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace lin
