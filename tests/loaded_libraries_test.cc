// What the programs load, read from the loader's own account (LD_DEBUG):
// a program loads a library when something needs it, not before. ICU only
// for text that needs converting; the PDF renderer's libraries never in
// the main menu, which leaves drawing to lineacle-print; cairo and Pango
// only for a drawn chart that needs them; SQLite never for a chart of the
// view, only for a question lineacle-report hands to the store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "console/program_launcher.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/sample_family.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The program's run with the loader naming every library it loads.
ProgramRun run_watched(const std::string& program,
                       const std::vector<std::string>& args) {
  ::setenv("LD_DEBUG", "libs", 1);
  ProgramRun run = run_program_beside(program, args);
  ::unsetenv("LD_DEBUG");
  return run;
}

bool loaded(const ProgramRun& run, const std::string& library) {
  return run.errors.find("calling init: ") != std::string::npos &&
         run.errors.find("/" + library) != std::string::npos;
}

TEST(LoadedLibraries, IcuOnlyForTextThatNeedsConverting) {
  TempFolder folder;
  write_sample_family();
  const std::string plain_ascii =
      "0 HEAD\n1 CHAR ASCII\n0 @I1@ INDI\n1 NAME John /Ash/\n0 TRLR\n";
  const std::string latin2 =
      "0 HEAD\n1 CHAR ISO-8859-2\n0 @I1@ INDI\n1 NAME Jan /Nov\xe1k/\n"
      "0 TRLR\n";
  write_file("ascii.ged", plain_ascii);
  write_file("latin2.ged", latin2);
  write_file(
      "han.ged",
      "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME \xe5\xb0\x8f\xe6\x98\x8e "
      "/\xe7\x8e\x8b/\n0 TRLR\n");
  struct Case {
    const char* what;
    std::string program;
    std::vector<std::string> args;
    bool icu;
    bool transliterators = false;
  } cases[] = {
      {"a name in letters code page 437 holds",
       "lineacle-edit",
       {"add", "--name", "Ash, Zo\xc3\xab", "--sex", "F"},
       false},
      {"a letter and a combining mark",
       "lineacle-edit",
       {"add", "--name", "Ash, Zoe\xcc\x88", "--sex", "F"},
       true},
      {"an ASCII file",
       "lineacle-import",
       {"ascii.ged", "--db", "a", "--force"},
       false},
      {"a file in a character set ICU converts",
       "lineacle-import",
       {"latin2.ged", "--db", "b", "--force"},
       true},
      {"a name in a script only ICU's transliterators spell",
       "lineacle-import",
       {"han.ged", "--db", "c", "--force"},
       true,
       true},
  };
  std::filesystem::create_directory("a");
  std::filesystem::create_directory("b");
  std::filesystem::create_directory("c");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = run_watched(c.program, c.args);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(loaded(run, "libicuuc.so"), c.icu);
    EXPECT_EQ(loaded(run, "libicui18n.so"), c.transliterators);
  }
  // Both names were stored as the one letter.
  for (const char* record : {"160", "161"}) {
    const ProgramRun person =
        run_program_beside("lineacle-edit", {"show", record});
    EXPECT_EQ(
        person.output.rfind(std::string(record) + " Ash, Zo\xc3\xab\n", 0), 0u)
        << person.output;
  }
}

TEST(LoadedLibraries, TheMainMenuLoadsNoDrawingLibraryAndNoIcu) {
  const ProgramRun run = run_watched("LNACLE", {"--version"});
  ASSERT_TRUE(run.started);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(loaded(run, "libc.so.6"));
  for (const char* library :
       {"libcairo.so", "libfontconfig.so", "libicuuc.so"}) {
    EXPECT_FALSE(loaded(run, library)) << library;
  }
}

TEST(LoadedLibraries, CairoAndPangoOnlyForAnImageOrATextOneFontCannotSet) {
  TempFolder folder;
  write_sample_family();
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool loaded;
  } cases[] = {
      {"an SVG", {"pedigree", "152", "-o", "p.svg"}, false},
      {"a PDF", {"fan", "152", "-o", "f.pdf"}, false},
      {"a PNG", {"pedigree", "152", "-o", "p.png"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = run_watched("lineacle-draw", c.args);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(loaded(run, "libcairo.so"), c.loaded);
    EXPECT_EQ(loaded(run, "libpango-1.0.so"), c.loaded);
  }
}

TEST(LoadedLibraries, SqliteOnlyForAQuestionOverTheStore) {
  TempFolder folder;
  write_sample_family();
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    add_test_person(tx, {.xref = "I1", .given = "Ada", .surname = "Ash"});
    tx.commit();
  }
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool sqlite;
  } cases[] = {
      {"a chart", {"pedigree", "152"}, false},
      {"relations on the view", {"relations", "152", "156"}, false},
      {"the scan over the store", {"scan", "ash"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = run_watched("lineacle-report", c.args);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("/libsqlite3.so") != std::string::npos,
              c.sqlite);
  }
}

}  // namespace
}  // namespace lin
