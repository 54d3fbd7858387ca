// The built chart module on a pseudo-terminal: the start-up screen, a menu
// journey, RUN before SELECT, leaving for the main-menu program, a terminal
// that is too small or resized, signals, and the refusal to start without a
// usable terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "e2e/pty_session.h"
#include "shell/title_lines.h"
#include "support/expected_rows.h"
#include "support/person_records.h"
#include "support/screen_text.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Attributes of a row showing TEXT with the WORDS in reverse video.
std::string highlight_words(const std::string& text,
                            std::initializer_list<const char*> words) {
  std::string out(80, '.');
  for (const char* w : words) {
    size_t at = text.find(w);
    for (size_t i = at; i < at + std::string(w).size(); ++i) out[i] = 'R';
  }
  return out;
}

const std::string kChartsBar = padded(
    "PEDIGREE  DESCENDANTS  ANCESTORS  FAMILY  RELATIONS  SCAN  OPTIONS  "
    "QUIT");
const std::string kQuitBar = padded("NO  YES");
const std::string kPedigreeBar =
    padded("SELECT  RUN  GENERATIONS  DATES  IDs  QUIT");

using Rows = ExpectedRows;

// The bar of rows 3 and 4 with the keyword at FIRST (LENGTH long) chosen.
Rows bar(const std::string& row3, int first, int length,
         const std::string& description) {
  return Rows{{{3, row3}, {4, padded(description)}},
              {{3, highlight(first, length)}}};
}

struct ChartsTest : testing::Test {
  TempFolder folder;

  PtyOptions charts(int rows = 25, int columns = 80) {
    PtyOptions o;
    o.program = LINEACLE_CHARTS_PATH;
    o.folder = folder.path().string();
    o.rows = rows;
    o.columns = columns;
    return o;
  }
  // Waits for the whole expected screen, failing with a dump otherwise.
  static void expect_screen(PtySession& p, const Rows& rows, const char* what) {
    EXPECT_TRUE(p.wait_until(rows)) << what << "\n" << p.screen_dump();
  }
  static void expect_restored(const PtySession& p) {
    EXPECT_FALSE(p.alt_screen()) << p.screen_dump();
    EXPECT_TRUE(p.cursor_visible());
    EXPECT_TRUE(p.cooked());
    EXPECT_TRUE(p.modes_as_started());
  }
  static bool exists(const char* name) { return std::filesystem::exists(name); }
};

const Rows kStartUp = bar(kChartsBar, 1, 8, "Standard Pedigree Chart");

TEST_F(ChartsTest, StartUpShowsTheTitleAndTheChartsBar) {
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  EXPECT_EQ(p.row_text(1), padded("Lineacle" + std::string(35, ' ') +
                                  std::string(kTitleNotice)));
  EXPECT_EQ(p.row_text(2), std::string(71, '-') + " Ver 1.10");
  EXPECT_EQ(p.row_text(5), std::string(80, '='));
  for (int row = 6; row <= 25; ++row) {
    EXPECT_EQ(p.row_text(row), std::string(80, ' ')) << "row " << row;
  }
  for (int row : {1, 2, 4, 5}) {
    EXPECT_EQ(p.row_attrs(row), std::string(80, '.')) << "row " << row;
  }
  EXPECT_TRUE(p.alt_screen());
  EXPECT_FALSE(p.cursor_visible());
  // The database is read only when first needed.
  EXPECT_FALSE(exists("LNACLE.DB1"));
  EXPECT_FALSE(exists("LNACLE.DB2"));
}

TEST_F(ChartsTest, MenuJourneyWithArrowsLettersAndEsc) {
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  struct Step {
    const char* what;
    std::string_view keys;
    Rows screen;
  } steps[] = {
      {"Right moves on", kRightBytes,
       bar(kChartsBar, 11, 11, "Indented Free-Form Descendants Chart")},
      {"Left goes back", kLeftBytes,
       bar(kChartsBar, 1, 8, "Standard Pedigree Chart")},
      {"Left from the first wraps to the last", kLeftBytes,
       bar(kChartsBar, 69, 4, "Return to MAIN Menu")},
      {"Right from the last wraps to the first", kRightBytes,
       bar(kChartsBar, 1, 8, "Standard Pedigree Chart")},
      {"a small letter opens OPTIONS", "o",
       bar(padded("DISKETTE  PRINTER  WAITING  QUIT"), 1, 8,
           "Diskette-File Options")},
      {"Esc leaves OPTIONS, the bar remembers it", kEscBytes,
       bar(kChartsBar, 60, 7, "Specify Global Output Options")},
      {"Enter opens OPTIONS again", kEnterBytes,
       bar(padded("DISKETTE  PRINTER  WAITING  QUIT"), 1, 8,
           "Diskette-File Options")},
      {"Q leaves it", "q",
       bar(kChartsBar, 60, 7, "Specify Global Output Options")},
      {"P opens PEDIGREE", "p",
       bar(kPedigreeBar, 1, 6, "Select Individual to Chart")},
      {"Right there", kRightBytes,
       bar(kPedigreeBar, 9, 3, "Run Pedigree Chart Program")},
      {"Esc back on the CHARTS bar", kEscBytes,
       bar(kChartsBar, 1, 8, "Standard Pedigree Chart")},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    p.send(step.keys);
    ASSERT_TRUE(p.wait_until(step.screen)) << p.screen_dump();
  }
}

TEST_F(ChartsTest, RunBeforeAnyDatabaseShowsTheEmptyNotice) {
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  p.send(kEnterBytes);
  ASSERT_TRUE(
      p.wait_until(bar(kPedigreeBar, 1, 6, "Select Individual to Chart")))
      << p.screen_dump();
  p.send("r");
  const std::string notice =
      "Data Base empty, use MAINTENANCE to create ... Press [Esc] to continue";
  Rows shown{{{25, padded(notice)}, {10, std::string(80, ' ')}},
             {{25, highlight_words(notice, {"MAINTENANCE", "[Esc]"})}}};
  ASSERT_TRUE(p.wait_until(shown)) << p.screen_dump();
  // The loading message was shown blinking before the notice.
  EXPECT_NE(p.output().find("Loading Lineacle Data Base"), std::string::npos);
  EXPECT_TRUE(exists("LNACLE.DB1"));
  EXPECT_TRUE(exists("LNACLE.DB2"));
  EXPECT_EQ(std::filesystem::file_size("LNACLE.DB1"), 0u);

  // Only Esc continues.
  p.send("x");
  p.send(kEnterBytes);
  p.settle();
  EXPECT_EQ(p.row_text(25), padded(notice));
  p.send(kEscBytes);
  EXPECT_TRUE(p.wait_until(Rows{{{25, std::string(80, ' ')}}, {}}))
      << p.screen_dump();
}

TEST_F(ChartsTest, RunBeforeSelectShowsTheSelectFirstNotice) {
  make_individuals_file({{.number = 1, .sex = '1', .name = "ROOT, ADAM"}});
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  p.send("p");
  ASSERT_TRUE(
      p.wait_until(bar(kPedigreeBar, 1, 6, "Select Individual to Chart")))
      << p.screen_dump();
  p.send("r");
  Rows shown = bar(kPedigreeBar, 9, 3, "Run Pedigree Chart Program");
  const std::string notice =
      "Use SELECT option before RUN ... Press [Esc] to continue";
  shown.text.push_back({25, padded(notice)});
  shown.attrs.push_back({25, highlight_words(notice, {"SELECT", "[Esc]"})});
  EXPECT_TRUE(p.wait_until(shown)) << p.screen_dump();
  p.send(kEscBytes);
  EXPECT_TRUE(p.wait_until(Rows{{{25, std::string(80, ' ')}}, {}}))
      << p.screen_dump();
}

// A stand-in main-menu program at PATH: records in the current folder that
// it ran and the line modes it found, then shows a line.
void write_stand_in(const std::string& path) {
  write_file(path,
             "#!/bin/sh\n"
             "echo started > marker\n"
             "stty -a > modes\n"
             "echo MAIN MENU HERE\n");
  chmod(path.c_str(), 0755);
}

// A copy of the chart module alone in a folder "bin" of the current one, so
// that what it starts can be chosen; returns its path.
std::string charts_in_own_folder() {
  std::filesystem::create_directory("bin");
  std::filesystem::copy_file(LINEACLE_CHARTS_PATH, "bin/lineacle-charts");
  return std::filesystem::absolute("bin/lineacle-charts").string();
}

TEST_F(ChartsTest, QuitYesStartsTheMainMenuProgramOnARestoredTerminal) {
  PtyOptions o = charts();
  o.program = charts_in_own_folder();
  write_stand_in("bin/LNACLE");
  PtySession p(o);
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  // Esc asks the same question as QUIT; NO stays.
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_until(bar(kQuitBar, 1, 2, "Cancel Quit - Stay in CHARTS")))
      << p.screen_dump();
  p.send("n");
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  p.send(kLeftBytes);
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_until(bar(kQuitBar, 1, 2, "Cancel Quit - Stay in CHARTS")))
      << p.screen_dump();
  p.send("y");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file("marker"), "started\n");
  std::string modes = read_file("modes");
  EXPECT_NE(modes.find(" icanon"), std::string::npos) << modes;
  EXPECT_NE(modes.find(" echo "), std::string::npos) << modes;
  expect_restored(p);
  EXPECT_NE(p.screen_dump().find("MAIN MENU HERE"), std::string::npos)
      << p.screen_dump();
}

// The main menu is the one beside the chart module, whatever the current
// folder holds under its name.
TEST_F(ChartsTest, QuitYesStartsTheMainMenuBesideItNotOneInTheCurrentFolder) {
  write_stand_in("LNACLE");
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_until(bar(kQuitBar, 1, 2, "Cancel Quit - Stay in CHARTS")))
      << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_until([](const PtySession& s) {
    return s.row_text(3).starts_with("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT");
  })) << p.screen_dump();
  p.send("q");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(exists("marker"));
}

TEST_F(ChartsTest, QuitYesWithoutTheMainMenuProgramEndsWithOneLine) {
  PtyOptions o = charts();
  o.program = charts_in_own_folder();
  PtySession p(o);
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_until(bar(kQuitBar, 1, 2, "Cancel Quit - Stay in CHARTS")))
      << p.screen_dump();
  p.send("y");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  expect_restored(p);
  std::string dump = p.screen_dump();
  EXPECT_NE(dump.find("lineacle-charts: LNACLE: No such file or directory"),
            std::string::npos)
      << dump;
}

TEST_F(ChartsTest, TooSmallTerminalAsksForMoreAndAResizeRedraws) {
  PtySession p(charts());
  ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
  p.resize(25, 79);
  ASSERT_TRUE(p.wait_for_text(13, "Need an 80x25 terminal; this one is 79x25."))
      << p.screen_dump();
  // A key typed now waits for the terminal to be large enough.
  p.send(kRightBytes);
  p.settle();
  EXPECT_NE(p.row_text(13).find("Need an 80x25"), std::string::npos);

  p.resize(30, 100);
  Rows enlarged = bar(padded(kChartsBar, 100), 11, 11,
                      "Indented Free-Form Descendants Chart");
  enlarged.text[1].second = padded("Indented Free-Form Descendants Chart", 100);
  enlarged.attrs[0].second = highlight(11, 11) + std::string(20, '.');
  enlarged.text.push_back({5, padded(std::string(80, '='), 100)});
  for (int row = 26; row <= 30; ++row) {
    enlarged.text.push_back({row, std::string(100, ' ')});
  }
  EXPECT_TRUE(p.wait_until(enlarged)) << p.screen_dump();
  EXPECT_EQ(p.row_text(2), padded(std::string(71, '-') + " Ver 1.10", 100));
}

TEST_F(ChartsTest, SignalsRestoreTheTerminal) {
  struct Case {
    const char* what;
    int signal_number;
    const char* typed;
  } cases[] = {
      {"Ctrl-C", SIGINT, "\x03"},
      {"SIGTERM", SIGTERM, nullptr},
      {"SIGHUP", SIGHUP, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession p(charts());
    ASSERT_TRUE(p.wait_until(kStartUp)) << p.screen_dump();
    if (c.typed != nullptr) {
      p.send(c.typed);
    } else {
      kill(p.pid(), c.signal_number);
    }
    int status = p.wait_exit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal_number);
    expect_restored(p);
  }
}

TEST_F(ChartsTest, WithoutATerminalItRefusesInOneLine) {
  int out[2], err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, err[0]);
  char program[] = LINEACLE_CHARTS_PATH;
  char* argv[] = {program, nullptr};
  char term[] = "TERM=xterm-256color";
  char* envp[] = {term, nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program, &actions, nullptr, argv, envp), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  close(err[1]);
  auto drain = [](int fd) {
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof(buffer))) > 0) text.append(buffer, n);
    close(fd);
    return text;
  };
  std::string stdout_text = drain(out[0]);
  std::string stderr_text = drain(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(stdout_text, "");
  EXPECT_TRUE(stderr_text.starts_with("lineacle-charts: ")) << stderr_text;
  EXPECT_EQ(stderr_text.find('\n'), stderr_text.size() - 1) << stderr_text;
  EXPECT_EQ(stderr_text.find('\x1b'), std::string::npos);
}

TEST_F(ChartsTest, TerminalTypesThatCannotAddressTheCursorAreRefused) {
  for (const char* term : {"dumb", "no-such-terminal-type"}) {
    SCOPED_TRACE(term);
    PtyOptions o = charts();
    o.term = term;
    PtySession p(o);
    int status = p.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(p.output().find('\x1b'), std::string::npos) << p.output();
    EXPECT_TRUE(p.output().starts_with("lineacle-charts: ")) << p.output();
    EXPECT_EQ(p.output().find('\n'), p.output().size() - 1) << p.output();
    EXPECT_NE(p.output().find(term), std::string::npos) << p.output();
  }
}

}  // namespace
}  // namespace lin
