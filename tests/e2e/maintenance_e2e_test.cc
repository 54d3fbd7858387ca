// The MAINTENANCE forms of LNACLE on a pseudo-terminal: a father, a mother
// and their child added through the forms, then found in the charts' family
// group sheet, which reads the same files; and a form saved after another
// program changed the database under it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "e2e/pty_session.h"
#include "support/person_records.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kF2Bytes = "\x1bOQ";

bool main_bar(const PtySession& p) {
  return p.row_text(3).starts_with("CHARTS  DRAW  MAINTENANCE  PRINT  QUIT");
}

bool maintenance_bar(const PtySession& p) {
  return p.row_text(3).starts_with(
      "ADD  CHANGE  MARRIAGE  DELETE  PLACES  UNDO  IMPORT  EXPORT  VIEW  QUIT");
}

// The form's field on ROW is open: its label highlighted, the cursor in it.
auto field_open(int row) {
  return [row](const PtySession& p) {
    return p.cursor_visible() && p.cursor_row() == row &&
           p.cursor_column() == 20 && p.row_attrs(row).substr(0, 3) == "..R";
  };
}

struct MaintenanceTest : testing::Test {
  TempFolder folder;

  void SetUp() override {
    fs::create_symlink(LINEACLE_MAIN_MENU_PATH, "LNACLE");
    fs::create_symlink(LINEACLE_CHARTS_PATH, "lineacle-charts");
  }

  PtyOptions lnacle() {
    PtyOptions o;
    o.program = (folder.path() / "LNACLE").string();
    o.folder = folder.path().string();
    return o;
  }

  // Types TEXT into the open field and leaves it with Enter for the field
  // on NEXT_ROW.
  static void fill(PtySession& p, std::string_view text, int next_row) {
    p.send(text);
    p.send(kEnterBytes);
    ASSERT_TRUE(p.wait_until(field_open(next_row))) << p.screen_dump();
  }

  // F2, YES, then the notice of the save, which names the new number.
  static void save(PtySession& p, std::string_view number) {
    p.send(kF2Bytes);
    ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
    p.send("y");
    ASSERT_TRUE(p.wait_for_text(
        25, "Saved as individual " + std::string(number) + " ..."))
        << p.screen_dump();
    EXPECT_TRUE(
        p.row_text(7).starts_with("  Record:          " + std::string(number)));
    p.send(kEscBytes);
    ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();
  }
};

TEST_F(MaintenanceTest, AFamilyAddedThroughTheFormsIsWhatTheChartsShow) {
  PtySession p(lnacle());
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  p.send("m");
  ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();

  // The father.
  p.send("a");
  ASSERT_TRUE(p.wait_until(field_open(9))) << p.screen_dump();
  EXPECT_TRUE(p.row_text(3).starts_with("ADD  a New Individual"));
  fill(p, "Hesketh, Josiah", 10);
  fill(p, "m", 11);
  fill(p, "12 MAR 1850", 12);
  fill(p, "Lancaster", 13);
  save(p, "001");

  // The mother, married to him by his number.
  p.send("a");
  ASSERT_TRUE(p.wait_until(field_open(9))) << p.screen_dump();
  fill(p, "Pye, Mary", 10);
  fill(p, "f", 11);
  fill(p, "abt 1852", 12);
  for (int row = 13; row <= 17; ++row) {
    p.send(kDownBytes);
    ASSERT_TRUE(p.wait_until(field_open(row))) << p.screen_dump();
  }
  fill(p, "1", 18);
  fill(p, "1877", 19);
  save(p, "002");

  // The child: the father by number, the mother looked up by name.
  p.send("a");
  ASSERT_TRUE(p.wait_until(field_open(9))) << p.screen_dump();
  fill(p, "Hesketh, Anne", 10);
  fill(p, "f", 11);
  fill(p, "3.4.1880", 12);
  p.send("lanc");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(9, "001  Lancaster")) << p.screen_dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_until(field_open(13))) << p.screen_dump();
  EXPECT_TRUE(p.row_text(12).starts_with(
      "  Birth place:     Lancaster                   Place 001"));
  fill(p, "", 14);
  fill(p, "", 15);
  fill(p, "1", 16);
  p.send("Pye");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(9, "Name: Pye, Mary")) << p.screen_dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_until(field_open(17))) << p.screen_dump();
  save(p, "003");

  // The charts: FAMILY, SELECT Josiah, RUN.
  p.send("q");
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  p.send("c");
  ASSERT_TRUE(p.wait_for_text(3, "PEDIGREE  DESCENDANTS")) << p.screen_dump();
  p.send("f");
  ASSERT_TRUE(p.wait_for_text(3, "SELECT  RUN  QUIT")) << p.screen_dump();
  p.send("s");
  ASSERT_TRUE(p.wait_for_text(3, "Specify Name of Individual"))
      << p.screen_dump();
  p.send("Josiah");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(9, "Name: Hesketh, Josiah")) << p.screen_dump();
  EXPECT_NE(p.row_text(10).find("Spouse: Pye, Mary"), std::string::npos);
  p.send(" ");
  ASSERT_TRUE(p.wait_for_text(3, "SELECT  RUN  QUIT")) << p.screen_dump();
  p.send("r");
  ASSERT_TRUE(p.wait_for_text(25, "[Esc]")) << p.screen_dump();

  std::string sheet;
  for (int row = 1; row <= 25; ++row) sheet += p.row_text(row) + "\n";
  EXPECT_NE(sheet.find("FAMILY GROUP SHEET for"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("     Name: | Hesketh, Josiah"), std::string::npos)
      << sheet;
  EXPECT_NE(sheet.find("| Pye, Mary"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("Lancaster"), std::string::npos) << sheet;
  // The child, with her birth date and place.
  const std::size_t child = sheet.find("   1. F n. | Hesketh, Anne");
  ASSERT_NE(child, std::string::npos) << sheet;
  const std::string child_line = sheet.substr(child, 80);
  EXPECT_NE(child_line.find("b."), std::string::npos) << child_line;
  EXPECT_NE(child_line.find("1880"), std::string::npos) << child_line;
  EXPECT_NE(child_line.find("Lancaster"), std::string::npos) << child_line;

  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_for_text(3, "SELECT  RUN  QUIT")) << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_for_text(3, "PEDIGREE")) << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  p.send("q");
  const int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(p.cooked());
}

// Rows 23-25, where a notice too long for row 25 goes, as one text.
std::string notice_rows(const PtySession& p) {
  std::string text;
  for (int row = 23; row <= 25; ++row) {
    std::string line = p.row_text(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += (text.empty() ? "" : " ") + line;
  }
  return text;
}

TEST_F(MaintenanceTest, AFormIsNeverSavedOntoARecordAnotherProgramChanged) {
  make_individuals_file({
      {.number = 1, .sex = '1', .spouse = 2, .name = "Ash, John"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "Bell, Mary"},
      {.number = 3, .sex = '1', .father = 1, .mother = 2, .name = "Ash, Tom"},
      {.number = 4, .sex = '2', .name = "Cole, Jane"},
  });
  make_place_file({"Leeds"});
  PtySession p(lnacle());
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  p.send("m");
  ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();

  // CHANGE opened on Tom, record 3.
  p.send("c");
  p.send("Tom");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(9, "Name: Ash, Tom")) << p.screen_dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_until(field_open(9))) << p.screen_dump();
  EXPECT_TRUE(p.row_text(3).starts_with("CHANGE  Individual 003 Ash, Tom"));

  // Another program deletes John: Tom is record 2 now, Jane record 3.
  ProcessRun deleted = run_process(LINEACLE_EDIT_PATH, {"delete", "1"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  const std::string db1 = read_file("LNACLE.DB1");
  const std::string undo = read_file("LNACLE.UND");

  for (int row = 10; row <= 13; ++row) {
    p.send(kDownBytes);
    ASSERT_TRUE(p.wait_until(field_open(row))) << p.screen_dump();
  }
  p.send("1950");
  p.send(kF2Bytes);
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_until([](const PtySession& q) {
    return notice_rows(q).find(
               "Another program changed the Data Base: Ash, "
               "Tom is now record 2; nothing was changed") != std::string::npos;
  })) << p.screen_dump();
  // Nobody was written over, and the form shows Tom as he now is.
  EXPECT_EQ(read_file("LNACLE.DB1"), db1);
  EXPECT_EQ(read_file("LNACLE.UND"), undo);
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_until(field_open(13))) << p.screen_dump();
  EXPECT_TRUE(p.row_text(3).starts_with("CHANGE  Individual 002 Ash, Tom"))
      << p.screen_dump();
  EXPECT_TRUE(p.row_text(13).starts_with("  Died:            "))
      << p.screen_dump();
  EXPECT_EQ(p.row_text(13).substr(19, 4), "    ") << p.screen_dump();
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();

  // DELETE asked about Jane, record 3; another program deletes Mary first.
  p.send("d");
  // Typed over the name chosen before, "Ash, Tom".
  p.send("Cole, Jane");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(9, "Name: Cole, Jane")) << p.screen_dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  EXPECT_NE(p.row_text(8).find("003"), std::string::npos) << p.screen_dump();
  deleted = run_process(LINEACLE_EDIT_PATH, {"delete", "1"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  const std::string db1_now = read_file("LNACLE.DB1");
  p.send("y");
  ASSERT_TRUE(p.wait_until([](const PtySession& q) {
    return notice_rows(q).find(
               "Cole, Jane is now record 2; nothing was "
               "changed") != std::string::npos;
  })) << p.screen_dump();
  EXPECT_EQ(read_file("LNACLE.DB1"), db1_now);
  EXPECT_NE(db1_now.find("Cole, Jane"), std::string::npos);
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();
  p.send("q");
  ASSERT_TRUE(p.wait_until(main_bar)) << p.screen_dump();
  p.send("q");
  const int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lin
