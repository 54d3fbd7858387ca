// The package as installed: `cmake --install` into a temporary prefix, from
// which the programs start each other (never the build's copies nor any in
// the current folder), answer --version and find their manual pages; and the
// Debian package, unpacked.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

struct CommandRun {
  int status;
  std::string output;  // standard output and error
};

CommandRun run(const std::string& command) {
  CommandRun r{-1, ""};
  std::FILE* pipe = popen(("{ " + command + "; } 2>&1").c_str(), "r");
  if (pipe == nullptr) return r;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
    r.output.append(buffer, n);
  }
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The program that process PID runs now.
std::string running_program(pid_t pid) {
  char target[PATH_MAX];
  std::string link = "/proc/" + std::to_string(pid) + "/exe";
  ssize_t n = readlink(link.c_str(), target, sizeof(target) - 1);
  return n > 0 ? std::string(target, n) : "";
}

constexpr const char* kPrograms[] = {"lineacle-charts",       "LNACLE",
                                     "lineacle-import",       "lineacle-report",
                                     "lineacle-build-sample", "lineacle-edit",
                                     "lineacle-export",       "lineacle-print",
                                     "lineacle-draw",         "lineacle-check"};

struct InstallTest : testing::Test {
  TempFolder folder;
  fs::path prefix = folder.path() / "prefix";
  fs::path bin = prefix / LINEACLE_INSTALL_BINDIR;

  void SetUp() override {
    CommandRun install =
        run(std::string("'") + LINEACLE_CMAKE_COMMAND + "' --install '" +
            LINEACLE_BUILD_DIR + "' --prefix " + quoted(prefix));
    ASSERT_EQ(install.status, 0) << install.output;
  }
};

TEST_F(InstallTest, EveryProgramAnswersHelpAndVersionAndHasAManualPage) {
  fs::path man1 = prefix / LINEACLE_INSTALL_MANDIR / "man1";
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    CommandRun version = run(quoted(bin / program) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string(program) + " 1.1.0\n");
    CommandRun help = run(quoted(bin / program) + " --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.starts_with("usage: " + std::string(program)))
        << help.output;
    EXPECT_NE(help.output.find("exit status:\n  0  "), std::string::npos);
    EXPECT_NE(help.output.find("\n  2  "), std::string::npos);
    // Nowhere to write it is a failure, not a silent success.
    CommandRun full = run(quoted(bin / program) + " --help > /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.output, std::string(program) +
                               ": cannot write to standard output: No space "
                               "left on device\n");
    CommandRun page =
        run("man -l " + quoted(man1 / (std::string(program) + ".1.gz")));
    EXPECT_EQ(page.status, 0) << page.output;
    EXPECT_NE(page.output.find("NAME"), std::string::npos) << page.output;
    EXPECT_NE(page.output.find("EXIT STATUS"), std::string::npos);
    EXPECT_NE(page.output.find(std::string(program) + " - "), std::string::npos)
        << page.output;
  }
}

TEST_F(InstallTest, TheMainMenuHelpNamesWhatItsBarsOffer) {
  CommandRun help = run(quoted(bin / "LNACLE") + " --help");
  for (const char* offered :
       {"CHARTS", "MAINTENANCE", "adds", "changes", "marries", "deletes",
        "places", "undoes", "imports", "exports", "PRINT", "QUIT"}) {
    EXPECT_NE(help.output.find(offered), std::string::npos)
        << offered << " in\n"
        << help.output;
  }
}

TEST_F(InstallTest, InstalledSampleBuildsADatabaseTheInstalledReportReads) {
  fs::path data = prefix / LINEACLE_INSTALL_DATADIR;
  EXPECT_TRUE(fs::is_regular_file(data / "family.ged"));
  // The installed copy is the one used: changed, it changes the database.
  std::FILE* f = std::fopen((data / "sample_family.txt").c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs(
      "place 1 | Nowhere\n"
      "1 | M | 0 | 0 | 0 | 1 | Planted, Only | | | | | |\n",
      f);
  std::fclose(f);
  CommandRun build = run(quoted(bin / "lineacle-build-sample"));
  ASSERT_EQ(build.status, 0) << build.output;
  CommandRun scan = run(quoted(bin / "lineacle-report") + " scan Planted");
  EXPECT_EQ(scan.status, 0) << scan.output;
  EXPECT_NE(scan.output.find("Planted, Only"), std::string::npos)
      << scan.output;
}

TEST_F(InstallTest, TheSampleNeverReplacesAFamilyUnasked) {
  const std::string build = quoted(bin / "lineacle-build-sample");
  ASSERT_EQ(run(build).status, 0);
  // A family of one's own where the sample was.
  CommandRun edit =
      run(quoted(bin / "lineacle-edit") + " change 1 --name 'Ownfamily, Ada'");
  ASSERT_EQ(edit.status, 0) << edit.output;
  const std::string scan = quoted(bin / "lineacle-report") + " scan Ownfamily";
  CommandRun again = run(build);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.output,
            "lineacle-build-sample: ./LNACLE.DB1 already holds a database; it "
            "is left as it is\n"
            "lineacle-build-sample: use --force to replace it\n");
  EXPECT_NE(run(scan).output.find("Ownfamily, Ada"), std::string::npos);
  EXPECT_EQ(run(build + " --force").status, 0);
  EXPECT_EQ(run(scan).output.find("Ownfamily, Ada"), std::string::npos);
}

TEST_F(InstallTest, EveryProgramNamesTheDatabaseFolderWithDb) {
  const fs::path ged = prefix / LINEACLE_INSTALL_DATADIR / "family.ged";
  fs::copy_file(ged, "family.ged");
  fs::create_directory("imported");
  struct Case {
    std::string command;
    int status;
    const char* database;  // the folder that must hold one after, or ""
  } cases[] = {
      {"lineacle-build-sample --db sample", 0, "sample"},
      {"lineacle-build-sample plain", 0, "plain"},
      {"lineacle-build-sample --db sample plain", 2, ""},
      {"lineacle-build-sample --db", 2, ""},
      // The GEDCOM file is named from here, the database goes there.
      {"lineacle-import family.ged --db missing", 1, ""},
      {"lineacle-import family.ged --db imported", 0, "imported"},
      {"lineacle-import family.ged --db imported", 1, "imported"},
      {"lineacle-import family.ged --db imported --force", 0, "imported"},
      {"lineacle-report scan Ash --db sample", 0, "sample"},
      {"lineacle-edit show 1 --db imported", 0, "imported"},
      {"lineacle-export --db imported > /dev/null", 0, "imported"},
      // And as --db=DIR, in every one of them.
      {"lineacle-build-sample --db=equals", 0, "equals"},
      {"lineacle-import family.ged --db=imported --force", 0, "imported"},
      {"lineacle-report scan Ash --db=equals", 0, "equals"},
      {"lineacle-edit show 1 --db=imported", 0, "imported"},
      {"lineacle-export --db=imported > /dev/null", 0, "imported"},
      {"lineacle-import family.ged --force=yes --db=imported", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CommandRun r = run(quoted(bin) + "/" + c.command);
    EXPECT_EQ(r.status, c.status) << r.output;
    if (*c.database != '\0') {
      EXPECT_GT(fs::file_size(fs::path(c.database) / "LNACLE.DB1"), 0u);
    }
  }
  EXPECT_FALSE(fs::exists("LNACLE.DB1"));
  EXPECT_FALSE(fs::exists("missing"));
  // A refusal says which folder holds the database it leaves alone.
  EXPECT_EQ(
      run(quoted(bin / "lineacle-import") + " family.ged --db imported").output,
      "lineacle-import: imported/LNACLE.DB1 already holds a database; it "
      "is left as it is\n"
      "lineacle-import: use --force to replace it\n");
}

TEST_F(InstallTest, AFullStandardOutputIsAFailureForEveryProgram) {
  ASSERT_EQ(run(quoted(bin / "lineacle-build-sample")).status, 0);
  ASSERT_EQ(run(quoted(bin / "lineacle-report") +
                " scan Ash --printer LNACLE.PRN > /dev/null")
                .status,
            0);
  const fs::path ged = prefix / LINEACLE_INSTALL_DATADIR / "family.ged";
  const std::pair<const char*, std::string> cases[] = {
      {"lineacle-build-sample", "again"},
      {"lineacle-edit", "show 1"},
      {"lineacle-edit", "places"},
      {"lineacle-export", ""},
      {"lineacle-report", "scan Ash"},
      {"lineacle-print", ""},
      {"lineacle-import", quoted(ged) + " --force"},
  };
  for (const auto& [program, args] : cases) {
    SCOPED_TRACE(std::string(program) + " " + args);
    CommandRun r = run(quoted(bin / program) + " " + args + " > /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.starts_with(std::string(program) + ": ")) << r.output;
    EXPECT_NE(r.output.find("No space left on device"), std::string::npos)
        << r.output;
  }
}

TEST_F(InstallTest, ReportMakesItsPdfWithTheRendererOfItsOwnFolderOnly) {
  ASSERT_EQ(run(quoted(bin / "lineacle-build-sample")).status, 0);
  // A renderer in the current folder and one on the PATH: neither may run.
  fs::create_directory("planted");
  for (const char* planted : {"lineacle-print", "planted/lineacle-print"}) {
    std::FILE* f = std::fopen(planted, "w");
    ASSERT_NE(f, nullptr);
    std::fputs("#!/bin/sh\ntouch ran.planted\n", f);
    std::fclose(f);
    fs::permissions(planted, fs::perms::owner_all);
  }
  const std::string path =
      "PATH=" + quoted(folder.path() / "planted") + ":.:\"$PATH\" ";
  CommandRun made =
      run(path + quoted(bin / "lineacle-report") + " scan Ash --pdf scan.pdf");
  EXPECT_EQ(made.status, 0) << made.output;
  EXPECT_TRUE(fs::is_regular_file("scan.pdf"));

  fs::create_directory("alone");
  fs::copy_file(bin / "lineacle-report", "alone/lineacle-report");
  CommandRun alone =
      run(path + "alone/lineacle-report scan Ash --pdf alone.pdf >/dev/null");
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.output,
            "lineacle-report: --pdf needs lineacle-print beside this "
            "program: " +
                (folder.path() / "alone" / "lineacle-print").string() + "\n");
  EXPECT_FALSE(fs::exists("alone.pdf"));
  EXPECT_FALSE(fs::exists("ran.planted"));
}

TEST_F(InstallTest, InstalledProgramsStartEachOtherFromTheirOwnFolder) {
  // Planted copies in the current folder must not be what runs.
  for (const char* planted : {"LNACLE", "lineacle-charts"}) {
    fs::copy_file("/bin/true", planted);
  }
  PtyOptions o;
  o.program = (bin / "lineacle-charts").string();
  o.folder = folder.path().string();
  PtySession p(o);
  // Waits for the bar that starts with KEYWORDS, shown by the installed
  // PROGRAM.
  auto expect_bar = [&](const char* keywords, const char* program) {
    ASSERT_TRUE(p.wait_until([&](const PtySession& session) {
      return session.row_text(3).starts_with(keywords);
    })) << p.screen_dump();
    EXPECT_EQ(running_program(p.pid()), (bin / program).string());
  };
  auto quit_yes = [&] {
    p.send("q");
    ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
    p.send("y");
  };
  expect_bar("PEDIGREE  DESCENDANTS", "lineacle-charts");
  quit_yes();
  expect_bar("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT", "LNACLE");
  p.send("c");
  expect_bar("PEDIGREE  DESCENDANTS", "lineacle-charts");
  quit_yes();
  expect_bar("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT", "LNACLE");
  p.send("q");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}


// The Debian package cpack builds, unpacked into a temporary root as dpkg
// would install it: its programs run from there, stripped, with the font
// their PDFs are drawn with among its dependencies.
struct DebianPackageTest : testing::Test {
  TempFolder folder;
  fs::path root = folder.path() / "root";
  fs::path bin = root / "usr/bin";
  fs::path deb;

  void SetUp() override {
    fs::path out = folder.path() / "package";
    CommandRun pack = run(std::string("'") + LINEACLE_CPACK_COMMAND +
                          "' -G DEB --config '" + LINEACLE_BUILD_DIR +
                          "/CPackConfig.cmake' -B " + quoted(out));
    ASSERT_EQ(pack.status, 0) << pack.output;
    for (const fs::directory_entry& e : fs::directory_iterator(out)) {
      if (e.path().extension() == ".deb") deb = e.path();
    }
    ASSERT_FALSE(deb.empty()) << pack.output;
    CommandRun unpack = run("dpkg -x " + quoted(deb) + " " + quoted(root));
    ASSERT_EQ(unpack.status, 0) << unpack.output;
  }
};

TEST_F(DebianPackageTest, ItsProgramsAnswerVersionFromTheUnpackedRoot) {
  for (const char* program : kPrograms) {
    SCOPED_TRACE(program);
    CommandRun version = run(quoted(bin / program) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string(program) + " 1.1.0\n");
    // Stripped: no symbol table left.
    CommandRun sections = run("readelf -S " + quoted(bin / program));
    EXPECT_EQ(sections.output.find(".symtab"), std::string::npos);
  }
  // The sample where the builder looks for it.
  CommandRun build = run(quoted(bin / "lineacle-build-sample"));
  ASSERT_EQ(build.status, 0) << build.output;
  CommandRun scan = run(quoted(bin / "lineacle-report") + " scan Ash");
  EXPECT_EQ(scan.status, 0) << scan.output;
}

TEST_F(DebianPackageTest, DependsOnTheFontAndTheLibrariesItLoads) {
  CommandRun depends = run("dpkg-deb -f " + quoted(deb) + " Depends");
  ASSERT_EQ(depends.status, 0) << depends.output;
  // lineacle-draw opens Pango and cairo itself, as lineacle-import opens
  // ICU: no linker names them.
  for (const char* needed :
       {"fonts-dejavu-core", "libc6", "libicu", "libpangocairo-1.0-0"}) {
    EXPECT_NE(depends.output.find(needed), std::string::npos)
        << needed << " in " << depends.output;
  }
  EXPECT_TRUE(fs::is_regular_file(root / "usr/share/doc/lineacle/copyright"));
  EXPECT_TRUE(
      fs::is_regular_file(root / "usr/share/doc/lineacle/changelog.gz"));
}

}  // namespace
}  // namespace lin
