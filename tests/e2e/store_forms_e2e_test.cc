// The MAINTENANCE forms over a family store on a pseudo-terminal: people
// typed with names and places in several scripts, kept as typed in the
// store and romanised in the chart files; an individual's other events
// added, changed and deleted, a long note in the note editor and a source
// cited, each saved as it is made.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "e2e/pty_session.h"
#include "store/name_lookup.h"
#include "store/record_io.h"
#include "store/store.h"
#include "support/person_records.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kF2Bytes = "\x1bOQ";
constexpr std::string_view kF3Bytes = "\x1bOR";
constexpr std::string_view kEndBytes = "\x1b[F";

constexpr std::string_view kFamily =
    "0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n"
    "0 @I1@ INDI\n1 NAME Anna /Kowalska/\n1 SEX F\n"
    "0 TRLR\n";

bool maintenance_bar(const PtySession& p) {
  return p.row_text(3).starts_with(
      "ADD  CHANGE  MARRIAGE  DELETE  PLACES  UNDO");
}

// The field on ROW is open: its label highlighted, the cursor on its row.
auto field_open(int row) {
  return [row](const PtySession& p) {
    return p.cursor_visible() && p.cursor_row() == row &&
           p.row_attrs(row).substr(0, 3) == "..R";
  };
}

struct StoreFormsTest : testing::Test {
  TempFolder folder;

  void SetUp() override {
    fs::create_symlink(LINEACLE_MAIN_MENU_PATH, "LNACLE");
    fs::create_symlink(LINEACLE_CHARTS_PATH, "lineacle-charts");
    write_file("family.ged", std::string(kFamily));
    const ProcessRun r = run_process(LINEACLE_IMPORT_PATH, {"family.ged"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
  }

  PtyOptions lnacle() {
    PtyOptions o;
    o.program = (folder.path() / "LNACLE").string();
    o.folder = folder.path().string();
    return o;
  }

  // TEXT typed into the open field, then Enter to the field on NEXT_ROW.
  static void fill(PtySession& p, std::string_view text, int next_row) {
    p.send(text);
    p.send(kEnterBytes);
    ASSERT_TRUE(p.wait_until(field_open(next_row))) << p.screen_dump();
  }

  // F2, YES, the notice of the save, Esc: the bar again.
  static void save(PtySession& p) {
    p.send(kF2Bytes);
    ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
    p.send("y");
    ASSERT_TRUE(p.wait_for_text(25, "Saved as individual")) << p.screen_dump();
    p.send(kEscBytes);
    ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();
  }

  // A new individual from the parts of the name and a birth.
  static void add(PtySession& p, std::string_view given,
                  std::string_view surname, std::string_view born,
                  std::string_view place) {
    p.send("a");
    ASSERT_TRUE(p.wait_until(field_open(8))) << p.screen_dump();
    fill(p, given, 9);
    fill(p, surname, 10);
    fill(p, "", 11);
    fill(p, "", 12);
    fill(p, "f", 13);
    fill(p, born, 14);
    p.send(place);
    save(p);
  }
};

TEST_F(StoreFormsTest,
       AFamilyInAnyScriptAndAnIndividualsEventsNotesAndSources) {
  PtySession p(lnacle());
  ASSERT_TRUE(p.wait_for_text(3, "MAINTENANCE")) << p.screen_dump();
  p.send("m");
  ASSERT_TRUE(p.wait_until(maintenance_bar)) << p.screen_dump();

  add(p, "Łucja", "Zieliński", "1.2.1901", "Kraków, Małopolska, Polska");
  add(p, "小明", "王", "1920", "北京");

  // Anna: her surname changed, then her other events.
  p.send("c");
  ASSERT_TRUE(p.wait_for_text(3, "Specify Name of Individual"))
      << p.screen_dump();
  p.send("Kowalska");
  p.send(kEnterBytes);
  ASSERT_TRUE(p.wait_for_text(9, "Kowalska, Anna")) << p.screen_dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_until(field_open(8))) << p.screen_dump();
  EXPECT_NE(p.row_text(7).find("(I1)"), std::string::npos) << p.screen_dump();
  p.send(kDownBytes);
  ASSERT_TRUE(p.wait_until(field_open(9))) << p.screen_dump();
  p.send(kEndBytes);
  for (int i = 0; i < 8; ++i) p.send("\x7f");
  p.send("Müller");
  ASSERT_TRUE(p.wait_for_text(9, "Surname:         Müller")) << p.screen_dump();

  p.send(kF3Bytes);
  ASSERT_TRUE(p.wait_for_text(3, "EVENTS  of Anna")) << p.screen_dump();
  // An occupation with a note of two lines.
  p.send("a");
  ASSERT_TRUE(p.wait_for_text(3, "EVENT  a New Event")) << p.screen_dump();
  p.send("occupation\r");
  p.send("Nauczycielka\r");
  p.send("1925\r");
  p.send("Łódź\r");
  ASSERT_TRUE(p.wait_for_text(4, "A note")) << p.screen_dump();
  p.send(kF3Bytes);
  ASSERT_TRUE(p.wait_for_text(25, "New line")) << p.screen_dump();
  p.send("Taught at the school on Piotrkowska\r");
  p.send("until the war came in 1939");
  ASSERT_TRUE(p.wait_for_text(15, "until the war")) << p.screen_dump();
  p.send(kF2Bytes);
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_for_text(7, "Occupation: Nauczycielka"))
      << p.screen_dump();
  EXPECT_NE(p.row_text(7).find("1925"), std::string::npos);
  EXPECT_NE(p.row_text(7).find("Łódź"), std::string::npos);
  EXPECT_NE(p.row_text(7).find("note"), std::string::npos);

  // Changed: the date.
  p.send("c");
  ASSERT_TRUE(p.wait_for_text(3, "EVENT  the Occupation")) << p.screen_dump();
  p.send(kDownBytes);
  p.send(kDownBytes);
  p.send(kEndBytes);
  p.send("\x7f");
  p.send("6");
  p.send(kF2Bytes);
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_for_text(7, "1926")) << p.screen_dump();

  // A source cited on it, a new one by its title.
  p.send("s");
  ASSERT_TRUE(p.wait_for_text(3, "SOURCES  of the Occupation"))
      << p.screen_dump();
  p.send("a");
  ASSERT_TRUE(p.wait_for_text(7, "a new source")) << p.screen_dump();
  p.send(" ");
  ASSERT_TRUE(p.wait_for_text(23, "Title:")) << p.screen_dump();
  p.send("Księga szkolna\r");
  ASSERT_TRUE(p.wait_for_text(23, "Page:")) << p.screen_dump();
  p.send("p. 4\r");
  ASSERT_TRUE(p.wait_for_text(7, "Księga szkolna")) << p.screen_dump();
  EXPECT_NE(p.row_text(7).find("page: p. 4"), std::string::npos);
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_for_text(7, "1 source")) << p.screen_dump();

  // A residence added and deleted again.
  p.send("a");
  ASSERT_TRUE(p.wait_for_text(3, "EVENT  a New Event")) << p.screen_dump();
  p.send("residence\r\r\rWarszawa");
  p.send(kF2Bytes);
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_for_text(8, "Residence")) << p.screen_dump();
  p.send(kDownBytes);
  p.send("d");
  ASSERT_TRUE(p.wait_for_text(3, "NO  YES")) << p.screen_dump();
  p.send("y");
  ASSERT_TRUE(p.wait_for_text(21, " 1 of 1 ")) << p.screen_dump();

  // Back on the form, the surname saved.
  p.send(kEscBytes);
  ASSERT_TRUE(p.wait_for_text(9, "Surname:         Müller")) << p.screen_dump();
  save(p);
  p.send("q");
  ASSERT_TRUE(p.wait_for_text(3, "MAINTENANCE")) << p.screen_dump();
  p.send("q");
  const int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The store holds every text as typed.
  Store store(store_path(""), {.create = false});
  auto person = [&](std::string_view folded) {
    const std::vector<NameHit> hits = find_names_starting(store, folded, 2);
    EXPECT_EQ(hits.size(), 1u) << folded;
    return hits.empty() ? StoreRecord{} : *read_record(store, hits[0].record);
  };
  const StoreRecord lucja = person("zielinski, lucja");
  ASSERT_FALSE(lucja.names.empty());
  EXPECT_EQ(lucja.names[0].given, "Łucja");
  EXPECT_EQ(lucja.names[0].surname, "Zieliński");
  ASSERT_FALSE(lucja.events.empty());
  EXPECT_EQ(lucja.events[0].date, "1 FEB 1901");
  EXPECT_EQ(lucja.events[0].place, "Kraków, Małopolska, Polska");
  const StoreRecord wang = person("王, 小明");
  ASSERT_FALSE(wang.names.empty());
  EXPECT_EQ(wang.names[0].given, "小明");
  EXPECT_EQ(wang.events.at(0).place, "北京");
  const StoreRecord anna = person("muller, anna");
  ASSERT_FALSE(anna.names.empty());
  EXPECT_EQ(anna.names[0].surname, "Müller");
  ASSERT_EQ(anna.events.size(), 1u);
  EXPECT_EQ(anna.events[0].tag, "OCCU");
  EXPECT_EQ(anna.events[0].value, "Nauczycielka");
  EXPECT_EQ(anna.events[0].date, "1926");
  EXPECT_EQ(anna.events[0].place, "Łódź");
  ASSERT_EQ(anna.notes.size(), 1u);
  EXPECT_EQ(anna.notes[0].text,
            "Taught at the school on Piotrkowska\nuntil the war came in 1939");
  ASSERT_EQ(anna.citations.size(), 1u);
  EXPECT_EQ(anna.citations[0].page, "p. 4");
  EXPECT_EQ(read_record(store, anna.citations[0].source)->title,
            "Księga szkolna");

  // The chart files hold them romanised.
  const std::string records = read_file("LNACLE.DB1");
  const std::string places = read_file("LNACLE.DB2");
  for (std::string_view name :
       {"Zielinski, Lucja", "Wang, Xiao Ming", "M\x81ller, Anna"}) {
    EXPECT_NE(records.find(name), std::string::npos) << name;
  }
  EXPECT_NE(places.find("Krak\xA2w, Malopolska"), std::string::npos);
  EXPECT_NE(places.find("Bei Jing"), std::string::npos);
}

}  // namespace
}  // namespace lin
