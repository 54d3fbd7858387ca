#include "maintain/edit_command.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "maintain/edit_fixtures.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

using CommandRun = CommandOutput;

CommandRun run(const std::vector<std::string>& args) {
  const std::filesystem::path here = std::filesystem::current_path();
  CommandRun r = capture_output([&](std::FILE* out, std::FILE* err) {
    // What is saved is under test here, not how durably.
    return run_edit_command(args, out, err, Durability::kUnsynced);
  });
  std::filesystem::current_path(here);  // after --db
  return r;
}

void make_family() {
  make_individuals_file({
      {.number = 1, .sex = '1', .spouse = 2, .name = "Ash, John"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "Bell, Mary"},
      {.number = 3,
       .sex = '1',
       .father = 1,
       .mother = 2,
       .birth_date = "     1890",
       .name = "Ash, Tom"},
  });
  make_place_file({"Leeds"});
}

std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

struct EditCommand : testing::Test {};

TEST_F(EditCommand, ExitsAndSaysAsTheOutcomeIs) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // its first line
  };
  const Case cases[] = {
      {{"add", "--name", "Ash, Lucy", "--sex", "F", "--father", "John",
        "--mother", "2", "--born", "12.3.1892", "--born-at", "leeds"},
       0,
       "added 4 Ash, Lucy\n",
       ""},
      {{"change", "Tom", "--died", "aft 1950", "--died-at", "Whitby"},
       0,
       "changed 3 Ash, Tom\n",
       ""},
      {{"change", "Ash", "--sex", "M"},
       1,
       "",
       "lineacle-edit: refused: 2 individuals match \"Ash\"; give one by "
       "number:"},
      {{"delete", "Smith"},
       1,
       "",
       "lineacle-edit: refused: no individual's name contains \"Smith\""},
      {{"show", "7"}, 1, "", "lineacle-edit: refused: there is no record 7"},
      {{"change", "1", "--father", "Tom"},
       1,
       "",
       "lineacle-edit: refused: 3 Ash, Tom cannot be the father of 1 Ash, "
       "John: 3 descends from 1"},
      {{"change", "1", "--born", "1890 AD"},
       1,
       "",
       "lineacle-edit: refused: birth date: cannot read \"1890 AD\" as a date"},
      {{"change", "3", "--spouse", "Mary"},
       1,
       "",
       "lineacle-edit: 2 Bell, Mary is married to 1 Ash, John on every "
       "record; add a further marriage record for Bell, Mary? (give --yes to "
       "answer YES)"},
      {{"marry", "1", "--spouse", "0", "--married", "1901"},
       0,
       "added a marriage record for 2 Ash, John; 2 other records "
       "renumbered\n",
       ""},
      {{"rename-place", "1", "Leeds, Yorkshire"},
       0,
       "renamed place 1 Leeds to Leeds, Yorkshire\n",
       ""},
      {{"change", "Tom", "--name", "Ash, Thomas\xe2\x98\x83"},
       1,
       "",
       "lineacle-edit: refused: the name holds a character the database "
       "cannot store"},
      {{"change", "Tom", "--name", "Ash, Ren\xc3\xa9"},
       0,
       "changed 3 Ash, Ren\xc3\xa9\n",
       ""},
      // The same letter as "e" and a combining acute accent.
      {{"change", "Tom", "--name", "Ash, Rene\xcc\x81"},
       0,
       "changed 3 Ash, Ren\xc3\xa9\n",
       ""},
      {{"change", "Tom", "--name", "Ash, Ren\xcc\x81"},
       1,
       "",
       "lineacle-edit: refused: the name holds a character the database "
       "cannot store"},
      // Latin-1, as a terminal set to it sends "é": not UTF-8, refused
      // rather than stored as whatever code page 437 has at 0xe9.
      {{"change", "Tom", "--name", "Ash, Ren\xe9"},
       1,
       "",
       "lineacle-edit: refused: the name is not UTF-8 text"},
      {{"add", "--name", "Ash, Lucy", "--born-at", "Gen\xe8ve"},
       1,
       "",
       "lineacle-edit: refused: the place is not UTF-8 text"},
      {{"undo"}, 1, "", "lineacle-edit: refused: there is no change to undo"},
      {{"frobnicate"}, 2, "", "lineacle-edit: unknown command frobnicate"},
      {{"change"}, 2, "", "lineacle-edit: change takes one operand"},
      {{"merge-place", "1", "two"},
       2,
       "",
       "lineacle-edit: a place number is a whole number: two"},
      {{"delete", "1", "--name", "X"},
       2,
       "",
       "lineacle-edit: delete takes no field options"},
      {{"marry", "1", "--born", "1890"},
       2,
       "",
       "lineacle-edit: marry takes only --spouse, --married and --married-at"},
      {{"add", "--sex", "F"}, 2, "", "lineacle-edit: add needs --name"},
      {{"change", "1", "--sex", "X"},
       2,
       "",
       "lineacle-edit: --sex is M, F or U (unknown)"},
      {{"change", "1", "--name"}, 2, "", "lineacle-edit: --name needs a value"},
      {{"--version"}, 0, "lineacle-edit 1.1.0\n", ""},
      {{"show", "--db", "", "1"}, 2, "", "lineacle-edit: --db needs a folder"},
      {{"show", "--db", "nowhere", "1"},
       1,
       "",
       "lineacle-edit: nowhere: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    TempFolder folder;
    make_family();
    CommandRun r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(first_line(r.err), c.err);
  }
}

TEST_F(EditCommand, ShowsARecordAndEditsTheDatabaseOfAnotherFolder) {
  TempFolder folder;
  std::filesystem::create_directory("family");
  std::filesystem::current_path("family");
  make_family();
  std::filesystem::current_path("..");
  EXPECT_EQ(run({"--db", "family", "change", "Tom", "--born", "12 mar 1890",
                 "--born-at", "Leeds"})
                .status,
            0);
  CommandRun r = run({"show", "Tom", "--db", "family"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "3 Ash, Tom\n"
            "  sex       M\n"
            "  born      12Mar1890, Leeds (place 1)\n"
            "  died      \n"
            "  father    1 Ash, John\n"
            "  mother    2 Bell, Mary\n"
            "  spouse    \n"
            "  married   \n");
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_EQ(run({"undo", "--db", "family"}).out,
            "took back: changed 3 Ash, Tom\n");
}

TEST_F(EditCommand, OneCommandMakesOnePlaceOfOneText) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::vector<std::string> places;
  };
  const Case cases[] = {
      {"an existing place in other capitals and after a blank",
       {"add", "--name", "Cole, Jane", "--born-at", " LEEDS", "--died-at",
        "leeds "},
       {"Leeds"}},
      {"a new place given twice, in other capitals",
       {"add", "--name", "Cole, Jane", "--born-at", " whitby", "--died-at",
        "WHITBY", "--married-at", "Whitby"},
       {"Leeds", "whitby"}},
      {"two new places",
       {"change", "Tom", "--born-at", "York", "--died-at", "Yorke"},
       {"Leeds", "York", "Yorke"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_family();
    ASSERT_EQ(run(c.args).status, 0);
    EXPECT_EQ(read_file("LNACLE.DB2"), stored_places(c.places));
  }
}

TEST_F(EditCommand, ASavedChangeEndsWithStatus0EvenWhenItsMessageIsLost) {
  // A script that retries on a failure would add the person twice.
  TempFolder folder;
  make_family();
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  CommandRun r = capture_output([&](std::FILE*, std::FILE* err) {
    return run_edit_command({"add", "--name", "Cole, Jane"}, full, err);
  });
  std::fclose(full);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("added 4 Cole, Jane"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_NE(read_file("LNACLE.DB1").find("Cole, Jane"), std::string::npos);

  // Output that is all a command does is still lost output.
  full = std::fopen("/dev/full", "w");
  r = capture_output([&](std::FILE*, std::FILE* err) {
    return run_edit_command({"show", "1"}, full, err);
  });
  std::fclose(full);
  EXPECT_EQ(r.status, 1);
}

TEST_F(EditCommand, HelpListsTheCommandsAndExitStatuses) {
  CommandRun r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* word :
       {"add", "change PERSON", "marry PERSON", "delete PERSON",
        "rename-place N TEXT", "merge-place N INTO", "undo", "show PERSON",
        "--db DIR", "exit status:\n  0  done\n  1  refused"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace lin
