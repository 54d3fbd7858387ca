// Ctrl-C or a termination while a PDF is being made: lineacle-print and
// lineacle-report --pdf end of the signal and leave no file behind, and an
// earlier PDF stays as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/file_replacement.h"
#include "support/sample_family.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The writer's process number of the first temporary file of NAME in
// FOLDER, or 0 when there is none.
pid_t temporary_writer(const fs::path& folder, const std::string& name) {
  for (const std::string& entry : names_in(folder)) {
    pid_t writer = 0;
    if (is_temporary_of(entry, name, &writer)) return writer;
  }
  return 0;
}

// Polls (every millisecond, for ten seconds at most) until DONE holds.
template <typename Done>
bool wait_until(Done done) {
  for (int i = 0; i < 10000; ++i) {
    if (done()) return true;
    const timespec ms{0, 1000000};
    nanosleep(&ms, nullptr);
  }
  return done();
}

// Starts ARGV with standard output on OUT_FD (none when -1) and TMPDIR set.
pid_t start(const std::vector<std::string>& argv, int out_fd,
            const std::string& tmpdir) {
  pid_t pid = fork();
  if (pid == 0) {
    if (out_fd >= 0) dup2(out_fd, 1);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    setenv("TMPDIR", tmpdir.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& a : argv)
      args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  return pid;
}

struct InterruptedPdfTest : testing::Test {
  TempFolder folder;
  std::string tmp = (folder.path() / "tmp").string();
  void SetUp() override { fs::create_directory(tmp); }
};

TEST_F(InterruptedPdfTest, LineaclePrintLeavesNoFileBehind) {
  // Long enough to take a while: tens of thousands of pages.
  std::string stream;
  for (int i = 0; i < 40000; ++i) stream += "a line of the chart\r\n\f";
  write_file("LNACLE.PRN", stream);
  write_file("LNACLE.PDF", "the old PDF");
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    pid_t pid = start({LINEACLE_PRINT_PATH}, -1, tmp);
    ASSERT_TRUE(wait_until([&] {
      return temporary_writer(".", "LNACLE.PDF") == pid &&
             fs::file_size(temporary_name("LNACLE.PDF", pid, 1)) > 0;
    }));
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(names_in("."),
              (std::vector<std::string>{"LNACLE.PDF", "LNACLE.PRN", "tmp"}));
    EXPECT_EQ(read_file("LNACLE.PDF"), "the old PDF");
  }
}

TEST_F(InterruptedPdfTest, LineacleReportPdfLeavesNoFileBehind) {
  write_sample_family();
  const std::vector<std::string> argv = {
      LINEACLE_REPORT_PATH, "pedigree", "152", "--generations", "6", "--pdf",
      "chart.pdf"};
  const std::vector<std::string> before = names_in(".");
  // While the chart is written: its report fills a pipe nobody reads, so
  // the program waits with the printer stream half captured.
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(sig));
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    fcntl(out[1], F_SETPIPE_SZ, 4096);
    pid_t pid = start(argv, out[1], tmp);
    close(out[1]);
    ASSERT_TRUE(wait_until([&] { return !names_in(tmp).empty(); }));
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    close(out[0]);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(names_in(tmp), std::vector<std::string>{});
    EXPECT_EQ(names_in("."), before);
  }

  // While lineacle-print renders it: stopped once its temporary PDF is
  // there, so that the termination finds it at work.
  int tries = 0;
  for (;;) {
    ASSERT_LT(++tries, 20) << "lineacle-print always finished first";
    int null = open("/dev/null", O_WRONLY);
    pid_t pid = start(argv, null, tmp);
    close(null);
    pid_t renderer = 0;
    ASSERT_TRUE(wait_until([&] {
      renderer = temporary_writer(".", "chart.pdf");
      int status = 0;
      return renderer != 0 || waitpid(pid, &status, WNOHANG) == pid;
    }));
    if (renderer == 0) {  // done before it was seen
      fs::remove("chart.pdf");
      continue;
    }
    kill(renderer, SIGSTOP);
    if (!fs::exists(temporary_name("chart.pdf", renderer, 1))) {
      kill(renderer, SIGCONT);
      waitpid(pid, nullptr, 0);
      fs::remove("chart.pdf");
      continue;
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    kill(renderer, SIGCONT);
    // The renderer was told to end when its parent did.
    EXPECT_TRUE(
        wait_until([&] { return temporary_writer(".", "chart.pdf") == 0; }));
    break;
  }
  EXPECT_EQ(names_in(tmp), std::vector<std::string>{});
  EXPECT_EQ(names_in("."), before);
}

}  // namespace
}  // namespace lin
