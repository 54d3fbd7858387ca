// lineacle-draw run as a user runs it, on the sample family: what it writes
// is checked with the tools a user would open it with (pdfinfo, pdftotext,
// xmllint, headless Chromium), and bad input leaves nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "db/database.h"
#include "draw/chart_files_tree.h"
#include "draw/draw_test_support.h"
#include "draw/pedigree_layout.h"
#include "state.h"
#include "support/sample_family.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct Ran {
  int status = -1;
  std::string out, err;
};

// PROGRAM with ARGS, its output caught in files; no shell.
Ran run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  char out_name[] = "/tmp/draw-test-out-XXXXXX";
  char err_name[] = "/tmp/draw-test-err-XXXXXX";
  const int out = mkstemp(out_name);
  const int err = mkstemp(err_name);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    dup2(err, 2);
    const int none = open("/dev/null", O_RDONLY);
    dup2(none, 0);
    execv(program.c_str(), pointers.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(out);
  close(err);
  Ran r;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream o(out_name), e(err_name);
  r.out.assign(std::istreambuf_iterator<char>(o), {});
  r.err.assign(std::istreambuf_iterator<char>(e), {});
  unlink(out_name);
  unlink(err_name);
  return r;
}

Ran draw(const std::vector<std::string>& args) {
  return run(LINEACLE_DRAW_PATH, args);
}

bool tool_missing(const char* path) { return access(path, X_OK) != 0; }

std::set<std::string> files_here() {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    names.insert(e.path().filename().string());
  }
  return names;
}

// Whitespace left out: pdftotext breaks a slanting line into letters.
std::string without_blanks(std::string text) {
  std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f'; });
  return text;
}

struct DrawCommandTest : testing::Test {
  TempFolder folder;
  DrawCommandTest() { write_sample_family(); }

  // The names the pedigree of RECORD over GENERATIONS shows.
  std::set<std::string> pedigree_names(int record, int generations) {
    ScriptedPlatform platform;
    State s(platform);
    load_database(s);
    const ChartFilesTree family = tree_from_chart_files(s);
    FixedMeasure measure;
    ChartOptions o;
    o.generations = generations;
    const ChartLayout layout = pedigree_layout(
        family.tree, family.person_of_record[record], o, measure);
    std::set<std::string> names;
    for (const ChartBox& b : layout.boxes) {
      names.insert(display_name(family.tree.people[b.person]));
    }
    return names;
  }
};

TEST_F(DrawCommandTest, BadInputGetsOneLineAndWritesNothing) {
  std::filesystem::create_directory("empty");
  const std::string db1 = read_file("LNACLE.DB1");
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"no such name", {"pedigree", "Nobody", "-o", "x.pdf"}, 1,
       "no individual's name contains \"Nobody\""},
      {"no such number", {"fan", "999", "-o", "x.svg"}, 1,
       "no individual number 999"},
      {"0 generations", {"pedigree", "152", "--generations", "0", "-o", "x.pdf"},
       2, "--generations for pedigree is 2 to 10, not 0"},
      {"too many generations", {"fan", "152", "--generations", "11", "-o", "x.svg"},
       2, "not 11"},
      {"a folder that is not there",
       {"pedigree", "152", "-o", "no/such/folder/x.svg"}, 1,
       "no/such/folder/x.svg: No such file or directory"},
      {"the database itself", {"pedigree", "152", "-o", "LNACLE.DB1"}, 1,
       "LNACLE.DB1 is a file of the family database"},
      {"the database by another name",
       {"pedigree", "152", "-o", "./empty/../LNACLE.DB2"}, 1,
       "is a file of the family database"},
      {"an unknown format", {"pedigree", "152", "-o", "x.txt"}, 2,
       "must end in .svg, .pdf or .png"},
      {"no database", {"pedigree", "1", "--db", "empty", "-o", "x.svg"}, 1,
       "no family database"},
      {"the same person twice", {"relationship", "41", "42", "-o", "x.svg"}, 1,
       "the same individual twice"},
      {"a poster that is no PDF", {"pedigree", "152", "--poster", "-o", "x.svg"},
       2, "--poster is for a PDF file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::set<std::string> before = files_here();
    const Ran r = draw(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(files_here(), before);
    EXPECT_TRUE(std::filesystem::is_empty("empty"));
  }
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);

  // A name that several contain: the list, and nothing written.
  const Ran r = draw({"pedigree", "Stavely", "-o", "x.pdf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("individuals match \"Stavely\"; give one by number"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("x.pdf"));
}

TEST_F(DrawCommandTest, PdfHoldsEveryName) {
  if (tool_missing("/usr/bin/pdfinfo") || tool_missing("/usr/bin/pdftotext")) {
    GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
  }
  ASSERT_EQ(draw({"pedigree", "158", "--generations", "6", "-o", "p.pdf"}).status,
            0);
  const Ran info = run("/usr/bin/pdfinfo", {"p.pdf"});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1"), std::string::npos);
  EXPECT_EQ(info.out.find("CreationDate"), std::string::npos);
  const Ran text = run("/usr/bin/pdftotext", {"p.pdf", "-"});
  const std::set<std::string> names = pedigree_names(158, 6);
  EXPECT_GT(names.size(), 10u);
  for (const std::string& name : names) {
    EXPECT_NE(text.out.find(name), std::string::npos) << name;
  }

  // A fan's names run at a slant: found in the order they were written.
  ASSERT_EQ(draw({"fan", "158", "--generations", "6", "--circle", "--colour",
                  "line", "-o", "f.pdf"})
                .status,
            0);
  const std::string raw =
      without_blanks(run("/usr/bin/pdftotext", {"-raw", "f.pdf", "-"}).out);
  for (const std::string& name : names) {
    EXPECT_NE(raw.find(without_blanks(name)), std::string::npos) << name;
  }

  // A poster: the 8-generation pedigree of the founder's line over A4
  // sheets.
  ASSERT_EQ(draw({"pedigree", "152", "--generations", "8", "--poster", "-o",
                  "poster.pdf"})
                .status,
            0);
  const Ran poster = run("/usr/bin/pdfinfo", {"poster.pdf"});
  EXPECT_EQ(poster.status, 0);
  EXPECT_EQ(poster.out.find("Pages:           1\n"), std::string::npos)
      << poster.out;
}

TEST_F(DrawCommandTest, SvgIsValidXmlThatABrowserShows) {
  ASSERT_EQ(draw({"pedigree", "152", "--generations", "5", "-o", "p.svg"}).status,
            0);
  const std::string svg = read_file("p.svg");
  EXPECT_NE(svg.find(">Elias Ashgrove</text>"), std::string::npos);
  EXPECT_EQ(geometry_faults(layout_from_svg(svg), 0.02),
            std::vector<std::string>{});
  if (!tool_missing("/usr/bin/xmllint")) {
    const Ran lint = run("/usr/bin/xmllint", {"--noout", "p.svg"});
    EXPECT_EQ(lint.status, 0) << lint.err;
  }
  if (tool_missing("/usr/bin/chromium")) {
    GTEST_SKIP() << "chromium is not installed: the SVG is not opened in a "
                    "browser";
  }
  const std::string here = std::filesystem::current_path().string();
  auto chromium = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {
        "--headless", "--disable-gpu", "--no-first-run",
        "--disable-background-networking", "--disable-component-update",
        "--disable-sync", "--user-data-dir=" + here + "/profile"};
    if (geteuid() == 0) args.push_back("--no-sandbox");
    args.insert(args.end(), extra.begin(), extra.end());
    return run("/usr/bin/chromium", args);
  };
  const Ran dom = chromium({"--dump-dom", "file://" + here + "/p.svg"});
  EXPECT_NE(dom.out.find("Elias Ashgrove"), std::string::npos) << dom.err;
  // The chart against a blank page of the same size: a picture of boxes and
  // names compresses far less than white.
  write_file("blank.svg",
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" "
             "height=\"600\"><rect width=\"100%\" height=\"100%\" "
             "fill=\"#fff\"/></svg>");
  chromium({"--screenshot=" + here + "/chart.png", "--window-size=800,600",
            "file://" + here + "/p.svg"});
  chromium({"--screenshot=" + here + "/blank.png", "--window-size=800,600",
            "file://" + here + "/blank.svg"});
  const std::size_t chart = read_file("chart.png").size();
  const std::size_t blank = read_file("blank.png").size();
  EXPECT_GT(blank, 0u);
  EXPECT_GT(chart, 4 * blank) << chart << " against " << blank;
}

TEST_F(DrawCommandTest, EveryChartAndFormatGivesTheSameBytesTwice) {
  const std::vector<std::vector<std::string>> charts = {
      {"pedigree", "152"},
      {"fan", "158", "--circle"},
      {"descendants", "1", "--generations", "4", "--ids"},
      {"descendant-fan", "1", "--colour", "generation"},
      {"hourglass", "41"},
      {"relationship", "152", "156"},
  };
  for (const auto& chart : charts) {
    for (const char* ext : {".svg", ".pdf", ".png"}) {
      SCOPED_TRACE(chart[0] + ext);
      for (const char* name : {"a", "b"}) {
        std::vector<std::string> args = chart;
        args.insert(args.end(), {"-o", std::string(name) + ext});
        const Ran r = draw(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
      }
      const std::string bytes = read_file(std::string("a") + ext);
      EXPECT_EQ(bytes, read_file(std::string("b") + ext));
      if (std::string(ext) == ".png") {
        EXPECT_EQ(bytes.substr(0, 8), "\x89PNG\r\n\x1a\n");
      }
    }
  }
  // The relationship in the words of the full search, under the two.
  const std::string svg = read_file("a.svg");
  EXPECT_NE(svg.find("Ashgrove, Elias is Hesketh, Josiah's"),
            std::string::npos);
}

TEST_F(DrawCommandTest, ChartFilesMakeOnePersonOfEveryIndividual) {
  ScriptedPlatform platform;
  State s(platform);
  load_database(s);
  const ChartFilesTree family = tree_from_chart_files(s);
  // Linus Stavely's two records, one for each marriage.
  const int linus = family.person_of_record[41];
  EXPECT_EQ(family.person_of_record[42], linus);
  const TreePerson& p = family.tree.people[linus];
  EXPECT_EQ(p.name, "Stavely, Linus");
  EXPECT_EQ(display_name(p), "Linus Stavely");
  EXPECT_EQ(p.birth_date, "15 Jan 1785");
  EXPECT_EQ(p.birth_place, "Ashby-under-Fold");
  EXPECT_EQ(p.families.size(), 2u);
  for (int f : p.families) {
    EXPECT_FALSE(family.tree.families[f].children.empty());
  }
  EXPECT_EQ(life_span(p), "1785\u20131869");
}

TEST(LifeSpan, KeepsTheQualifierOfAnEstimateInEitherForm) {
  struct Case {
    std::string birth, death, shown;
  };
  const Case cases[] = {
      {"ABT 12 MAR 1948", "", "b. abt. 1948"},
      {"BEF 1890", "AFT 1950", "bef. 1890\u2013aft. 1950"},
      {"abt. 1890", "1950", "abt. 1890\u20131950"},
      {"EST 1700", "CAL 1760", "est. 1700\u2013cal. 1760"},
      {"MAR 1948", "12 JUN 2001", "1948\u20132001"},
      {"BET 1880 AND 1890", "", "b. 1890"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    TreePerson p;
    p.birth_date = c.birth;
    p.death_date = c.death;
    EXPECT_EQ(life_span(p), c.shown) << c.birth << " / " << c.death;
  }
}

}  // namespace
}  // namespace lin
