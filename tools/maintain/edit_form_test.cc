#include "maintain/edit_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/keys.h"
#include "db/database.h"
#include "maintain/screen_test_fixture.h"
#include "state.h"
#include "support/screen_text.h"

namespace lin {
namespace {

// The rows of the fields, from Name on row 9 to Marriage place on row 19.
constexpr int kNameRow = 9;
constexpr int kBornRow = 11;
constexpr int kFatherRow = 15;
constexpr int kMarriagePlaceRow = 19;

struct EditFormTest : ScreenTest {};

TEST_F(EditFormTest, AddShowsAnEmptyFormWithEveryLabel) {
  EXPECT_FALSE(add());
  EXPECT_EQ(row(1).substr(0, 8), "Lineacle");
  EXPECT_EQ(row(3), padded("ADD  a New Individual"));
  EXPECT_EQ(attrs(3), highlight(1, 3));
  EXPECT_EQ(row(4),
            padded("The name as Surname, Given: at most 26 characters"));
  EXPECT_EQ(row(5), std::string(80, '='));
  EXPECT_EQ(row(7), padded("  Record:          new"));
  const char* labels[] = {
      "Name:",   "Sex:",         "Born:",          "Birth place:",
      "Died:",   "Death place:", "Father:",        "Mother:",
      "Spouse:", "Married:",     "Marriage place:"};
  for (int i = 0; i < 11; ++i) {
    EXPECT_EQ(row(kNameRow + i), padded("  " + std::string(labels[i]))) << i;
  }
  // The field being edited has its label highlighted and the cursor.
  EXPECT_EQ(attrs(kNameRow), highlight(3, 5));
  EXPECT_TRUE(state->screen.cursor_visible());
  EXPECT_EQ(cursor_row(), kNameRow);
  EXPECT_EQ(state->screen.cursor_column(), 20);
  EXPECT_EQ(row(25),
            padded(" [\x18] - Up  [\x19] - Down  [Enter] - Next  [Del] - "
                   "Clear  [F2] - Save  [Esc] - Quit"));
}

TEST_F(EditFormTest, UpDownAndEnterMoveBetweenTheFields) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int row;  // of the field left open
  };
  const Case cases[] = {
      {"Down", {kDown}, kNameRow + 1},
      {"Enter", {kEnter, kEnter}, kBornRow},
      {"Up stays on the first field", {kUp}, kNameRow},
      {"Down then Up", {kDown, kDown, kUp}, kNameRow + 1},
      {"Down stays on the last field", std::vector<std::string>(14, kDown),
       kMarriagePlaceRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script = c.keys;
    EXPECT_FALSE(add());
    EXPECT_EQ(cursor_row(), c.row);
    EXPECT_EQ(attrs(c.row).substr(0, 3), "..R");
  }
}

TEST_F(EditFormTest, AddSavesAfterYesAndShowsTheNewNumber) {
  write_family();
  field("Hesketh, Robert");
  field("m");
  field("12 mar 1890");
  field("Preston");  // an existing place
  field("");
  field("Blackpool");  // a new one
  field("1");          // father by number
  field("2");          // mother by number
  keys({kF2});
  EXPECT_FALSE(add());
  EXPECT_EQ(row(3), padded("NO  YES"));
  EXPECT_EQ(row(4), padded("Go on Editing"));
  EXPECT_EQ(read_family().people.size(), 3u);  // nothing saved yet

  keys({"Y"});
  EXPECT_FALSE(add());  // the notice waits for Esc
  EXPECT_EQ(row(7), padded("  Record:          004"));
  EXPECT_EQ(row(25).substr(0, 28), "Saved as individual 004 ... ");
  EXPECT_EQ(attrs(25).substr(0, 24), highlight(21, 3).substr(0, 24));
  // The fields as saved: the date in its stored form, the places numbered.
  EXPECT_EQ(row(kBornRow).substr(19, 9), stored("12 mar 1890"));
  EXPECT_EQ(row(12).substr(47, 9), "Place 002");
  EXPECT_EQ(row(14).substr(47, 9), "Place 003");

  keys({kEsc});
  EXPECT_TRUE(add());
  const FamilyDatabase db = read_family();
  ASSERT_EQ(db.people.size(), 4u);
  const PersonFields& robert = db.people[3];
  EXPECT_EQ(robert.name, fit26("Hesketh, Robert"));
  EXPECT_EQ(robert.sex, '1');
  EXPECT_EQ(robert.birth_date, stored("12 MAR 1890"));
  EXPECT_EQ(robert.birth_place, 2);
  EXPECT_EQ(robert.death_place, 3);
  EXPECT_EQ(db.places.at(2).substr(0, 9), "Blackpool");
  EXPECT_EQ(robert.father, 1);
  EXPECT_EQ(robert.mother, 2);
  // The person tables the browser and the charts walk see the new record.
  load_database(*state);
  EXPECT_EQ(state->people.person_count, 4);
  EXPECT_EQ(state->people.person_name[4], "Hesketh, Robert");
  EXPECT_EQ(row(3), padded(""));
  EXPECT_EQ(row(25), padded(""));
}

TEST_F(EditFormTest, EnterOnTheLastFieldAsksAndNoGoesOnEditing) {
  field("Smith, Ann");
  for (int i = 0; i < 10; ++i) keys({kEnter});
  keys({"N"});
  EXPECT_FALSE(add());
  EXPECT_EQ(cursor_row(), kMarriagePlaceRow);
  EXPECT_EQ(row(3), padded("ADD  a New Individual"));
  // Abandoned, the form leaves no files where there were none.
  keys({kEsc, "Y"});
  EXPECT_TRUE(add());
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB1"));
  EXPECT_FALSE(std::filesystem::exists("LNACLE.DB2"));
}

TEST_F(EditFormTest, AFieldThatCannotBeReadStaysOpen) {
  struct Case {
    const char* what;
    int down;  // fields to pass from Name
    std::string typed;
    std::string notice;  // the start of the notice, on row 24 or 25
  };
  const Case cases[] = {
      {"a month that does not exist", 2, "12.13.1890",
       "Not a date: 12.13.1890"},
      {"a day the month lacks", 2, "31.2.1880", "Not a date: 31.2.1880"},
      {"words", 4, "last winter", "Not a date: last winter"},
      {"a sex other than M or F", 1, "x", "The sex is M, F or blank, not x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    script.clear();
    for (int i = 0; i < c.down; ++i) keys({kDown});
    field(c.typed);
    EXPECT_FALSE(add());
    // A notice too long to share row 25 with the prompt stands on row 24.
    const int notice_row = row(24) == padded("") ? 25 : 24;
    EXPECT_EQ(row(notice_row).substr(0, c.notice.size()), c.notice);
    EXPECT_NE(row(25).find("Press [Esc] to continue"), std::string::npos);

    // After Esc the same field is open again with the text as typed.
    keys({kEsc});
    EXPECT_FALSE(add());
    const int open_row = kNameRow + c.down;
    EXPECT_EQ(cursor_row(), open_row);
    EXPECT_EQ(row(open_row).substr(19, c.typed.size()), c.typed);
    EXPECT_EQ(row(24), padded(""));
  }
}

TEST_F(EditFormTest, AStoredDateLeftAsItStandsIsKept) {
  write_family();
  patch_bytes("LNACLE.DB1", 3, 39, "spring 90");
  files["LNACLE.DB1"] = read_file("LNACLE.DB1");
  field("Anne");
  keys({kSpace, kDown, kDown, kDown, kF2, "Y", kEsc});
  EXPECT_TRUE(change());
  EXPECT_EQ(person(3).birth_date, "spring 90");
}

TEST_F(EditFormTest, ChangeFillsTheFormAndAbandonLeavesTheFilesAlone) {
  write_family();
  const std::string db1 = read_file("LNACLE.DB1");
  const std::string db2 = read_file("LNACLE.DB2");
  field("Anne");  // the name entry of SELECT
  keys({kSpace});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(3), padded("CHANGE  Individual 003 Hesketh, Anne"));
  EXPECT_EQ(row(7), padded("  Record:          003"));
  EXPECT_EQ(row(kNameRow), padded("  Name:            Hesketh, Anne"));
  EXPECT_EQ(row(10), padded("  Sex:             F"));
  EXPECT_EQ(row(12), padded("  Birth place:     Preston" +
                            std::string(21, ' ') + "Place 002"));
  EXPECT_EQ(row(kFatherRow), padded("  Father:          Hesketh, Josiah" +
                                    std::string(13, ' ') + "No. 001"));
  EXPECT_EQ(row(16), padded("  Mother:          Pye, Mary" +
                            std::string(19, ' ') + "No. 002"));

  // Edits, then Esc: the question; NO goes on with the edits kept.
  type("Pyke");
  keys({kDown, kEsc});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(3), padded("NO  YES"));
  EXPECT_EQ(row(4), padded("Go on Editing"));
  keys({kRight});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(4), padded("Abandon - the Data Base stays as it was"));
  keys({kLeft, kEnter});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(kNameRow).substr(19, 14), "Pykeeth, Anne ");

  keys({kEsc, "Y"});
  EXPECT_TRUE(change());
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(read_file("LNACLE.DB2"), db2);
  EXPECT_EQ(row(kNameRow), padded(""));
}

TEST_F(EditFormTest, EscOnAnUnchangedFormLeavesAtOnce) {
  write_family();
  field("3");
  keys({kSpace, kDown, kDown, kEsc});
  EXPECT_TRUE(change());
  EXPECT_EQ(row(3), padded(""));
}

TEST_F(EditFormTest, ParentsAreChosenByNameOrNumberOrCleared) {
  write_family();
  field("Anne");
  keys({kSpace});
  for (int i = 0; i < 6; ++i) keys({kDown});
  // Father: cleared with Del; mother: a name looked up in the browser.
  keys({kDelete, kDown, kDelete});
  field("Pye");
  EXPECT_FALSE(change());
  EXPECT_EQ(row(9).substr(0, 16), "\xb3   Name: Pye, M");
  keys({kSpace});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(kFatherRow), padded("  Father:"));
  EXPECT_EQ(row(16).substr(47, 7), "No. 002");
  // A number beyond the database is refused with a notice; the field
  // stays open.
  keys({kUp, kDelete});
  field("9");
  EXPECT_FALSE(change());
  EXPECT_EQ(row(25).substr(0, 29), "No record 9 in the Data Base ");
  keys({kEsc, "2", kF2, "Y", kEsc});
  EXPECT_TRUE(change());
  EXPECT_EQ(person(3).father, 0);
  EXPECT_EQ(person(3).mother, 2);
}

TEST_F(EditFormTest, ATextNotTakenIsLookedUpWhenTheFieldIsLeftAgain) {
  write_family();
  field("Anne");
  keys({kSpace});
  for (int i = 0; i < 6; ++i) keys({kDown});
  keys({kDelete});
  type("Pye");
  keys({kEsc, "N"});  // not abandoned: the father field is open again
  EXPECT_FALSE(change());
  EXPECT_EQ(cursor_row(), kFatherRow);
  EXPECT_EQ(row(kFatherRow).substr(19, 4), "Pye ");
  keys({kEnter});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(9).substr(0, 16), "\xb3   Name: Pye, M");
}

TEST_F(EditFormTest, APlaceTextIsMatchedToThePlacesRecorded) {
  write_family({"Lancaster", "Preston", "Lancaster Moor"});
  keys({kDown, kDown, kDown});
  field("lanc");
  EXPECT_FALSE(add());
  EXPECT_EQ(row(9).substr(0, 29), "\xb3 001  Lancaster             ");
  EXPECT_EQ(row(10).substr(0, 29), "\xb3 003  Lancaster Moor        ");
  EXPECT_EQ(row(11).substr(0, 29), "\xb3 new  lanc                  ");
  EXPECT_EQ(attrs(9).substr(0, 4), ".RRR");

  keys({kDown, kSpace});
  EXPECT_FALSE(add());
  EXPECT_EQ(row(12), padded("  Birth place:     Lancaster Moor" +
                            std::string(14, ' ') + "Place 003"));
  // Esc in the place browser leaves the field open with the text.
  keys({kUp, kDelete});
  field("Pres");
  keys({kEsc});
  EXPECT_FALSE(add());
  EXPECT_EQ(cursor_row(), 12);
  EXPECT_EQ(row(12).substr(19, 4), "Pres");
}

TEST_F(EditFormTest, MarryingSomeoneMarriedAsksAgainBeforeAFurtherRecord) {
  write_family();
  field("Cross, Ellen");
  field("f");
  for (int i = 0; i < 6; ++i) keys({kDown});
  field("1");  // Josiah, married to Mary
  keys({kF2, "Y"});
  EXPECT_FALSE(add());
  EXPECT_NE((row(21) + row(22)).find("is married to"), std::string::npos)
      << row(21);
  EXPECT_EQ(row(3), padded("NO  YES"));
  EXPECT_EQ(read_file("LNACLE.DB1"), files["LNACLE.DB1"]);

  keys({"N"});
  EXPECT_FALSE(add());
  EXPECT_EQ(row(21), padded(""));
  EXPECT_EQ(row(3), padded("ADD  a New Individual"));
  EXPECT_EQ(read_file("LNACLE.DB1"), files["LNACLE.DB1"]);

  keys({kF2, "Y", "Y", kEsc});
  EXPECT_TRUE(add());
  const FamilyDatabase db = read_family();
  int josiah_records = 0;
  for (const PersonFields& f : db.people) {
    josiah_records += f.name == fit26("Hesketh, Josiah");
  }
  EXPECT_EQ(josiah_records, 2);
  EXPECT_EQ(db.people.size(), 5u);
}

TEST_F(EditFormTest, ALongReasonOrResultIsShownWhole) {
  write_family();
  // Josiah's father made his own daughter: the refusal names both people
  // and is longer than a row.
  field("Josiah");
  keys({kSpace});
  for (int i = 0; i < 6; ++i) keys({kDown});
  field("3");
  keys({kF2, "Y"});
  EXPECT_FALSE(change());
  const std::string reason =
      "refused: 3 Hesketh, Anne cannot be the father of 1 Hesketh, Josiah: 3 "
      "descends from 1";
  ASSERT_GT(reason.size(), 79u);
  EXPECT_EQ(row(23), padded("refused: 3 Hesketh, Anne cannot be the father of "
                            "1 Hesketh, Josiah: 3 descends"));
  EXPECT_EQ(row(24), padded("from 1"));
  EXPECT_NE(row(25).find("Press [Esc] to continue"), std::string::npos);
  keys({kEsc});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(23), padded(""));
  EXPECT_EQ(row(24), padded(""));
  EXPECT_EQ(person(1).father, 0);

  // A further marriage that renumbers records: the result line goes on to
  // a second row.
  script.clear();
  field("Anne");
  keys({kSpace});
  field("Pye");
  keys({kSpace, kF2, "Y", "Y"});
  EXPECT_FALSE(play(marriage_screen));
  const std::string saved = row(22) + row(23);
  EXPECT_NE(saved.find("renumbered"), std::string::npos) << saved;
}

TEST_F(EditFormTest, ADatabaseThatCannotBeReadGetsANoticeAndNoForm) {
  write_family();
  patch_bytes("LNACLE.DB1", 2, 1, "  7");  // record 2 says it is 7
  files["LNACLE.DB1"] = read_file("LNACLE.DB1");
  auto change_record_1 = [](State& s) {
    EXPECT_EQ(run_edit_form(s, FormPurpose::kChange, 1), 0);
  };
  EXPECT_FALSE(play(change_record_1));
  EXPECT_EQ(row(25).substr(0, 11), "LNACLE.DB1:");
  EXPECT_EQ(row(9), padded(""));
  keys({kEsc});
  EXPECT_TRUE(play(change_record_1));
  EXPECT_EQ(read_file("LNACLE.DB1"), files["LNACLE.DB1"]);
}

TEST_F(EditFormTest, ANameHoldingAZeroByteIsChosenAsTheChartsShowIt) {
  write_family();
  // "Hesketh,\0Anne": the charts read the zero byte as a blank.
  patch_bytes("LNACLE.DB1", 3, 65, std::string(1, '\0'));
  files["LNACLE.DB1"] = read_file("LNACLE.DB1");
  field("Anne");
  keys({kSpace});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(3), padded("CHANGE  Individual 003 Hesketh, Anne"));
}

}  // namespace
}  // namespace lin
