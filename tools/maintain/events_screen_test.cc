#include "maintain/events_screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "console/keys.h"
#include "maintain/person_events.h"
#include "shell/title_lines.h"
#include "state.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/transaction.h"
#include "support/screen_text.h"
#include "support/scripted_platform.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// The Ash family's store in a fresh folder, and the screen run on John.
struct EventsScreenTest : testing::Test {
  TempFolder folder;
  Store store{store_path("")};
  SmallStore family;
  ScriptedPlatform fake;
  State s{fake};

  EventsScreenTest() {
    Transaction tx(store);
    family = make_small_store(tx);
    tx.commit();
    draw_title_lines(s);
  }

  // Typed text (one key per character) and keys, in turn.
  void type(const std::string& text) { fake.type_utf8(text); }
  void keys(std::initializer_list<std::string> more) { fake.keys(more); }
  void field(const std::string& text) {
    type(text);
    keys({kEnter});
  }
  // True when the screen returned, false when it waited for a further key.
  bool run() {
    try {
      events_screen(s, store, family.john);
      return true;
    } catch (const KeysExhausted&) {
      return false;
    }
  }
  std::vector<PersonEvent> events() {
    return read_person_events(store, family.john).events;
  }
  std::string row(int r) const { return row_shown(s.screen, r); }
};

TEST_F(EventsScreenTest, AnEventIsAddedChangedAndDeletedEachInOneSave) {
  // Added: an occupation in any script, its date as any form reads one.
  keys({"a"});
  field("occupation");
  field("Stolarz, cieśla");
  field("12.3.1890");
  field("Kraków, Małopolska, Polska");
  field("Apprenticed at fourteen");
  keys({"y"});
  EXPECT_FALSE(run());
  ASSERT_EQ(events().size(), 1u);
  PersonEvent e = events()[0];
  EXPECT_EQ(e.tag, "OCCU");
  EXPECT_EQ(e.value, "Stolarz, cieśla");
  EXPECT_EQ(e.date, "12 MAR 1890");
  EXPECT_EQ(e.place, "Kraków, Małopolska, Polska");
  EXPECT_EQ(e.note, "Apprenticed at fourteen");
  EXPECT_EQ(row(7),
            "│ Occupation: Stolarz, cieśla 12 MAR 1890    Kraków, Małopolsk "
            "note            │");
  const std::optional<StoreRecord> john = read_record(store, family.john);
  ASSERT_TRUE(john);
  const Event& stored = john->events.back();
  EXPECT_EQ(stored.date_key, 18900312);
  EXPECT_EQ(stored.year_from, 1890);

  // Changed: a custom kind, the date with a qualifier, the note cleared.
  keys({"c"});
  keys({kHome});
  for (int i = 0; i < 10; ++i) keys({kDelete});
  field("Apprenticeship");
  keys({kEnter});
  keys({kHome, kDelete, kDelete, kDelete, kDelete, kDelete, kDelete, kDelete,
        kDelete, kDelete, kDelete, kDelete});
  field("abt 1891");
  keys({kEnter});
  keys({kEnd});
  for (int i = 0; i < 23; ++i) keys({kBackspace});
  keys({kF2, "y"});
  EXPECT_FALSE(run());
  ASSERT_EQ(events().size(), 1u);
  e = events()[0];
  EXPECT_EQ(e.tag, "EVEN");
  EXPECT_EQ(e.type, "Apprenticeship");
  EXPECT_EQ(e.date, "ABT 1891");
  EXPECT_EQ(e.note, "");
  EXPECT_EQ(e.place, "Kraków, Małopolska, Polska");

  // Deleted after NO/YES; Esc leaves.
  keys({"d", "y", kEsc});
  EXPECT_TRUE(run());
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(row(3).substr(0, 10), std::string(10, ' '));
}

TEST_F(EventsScreenTest, AFormLeftWithoutSavingWritesNothing) {
  struct Case {
    const char* what;
    std::initializer_list<std::string> keys;
  };
  const Case cases[] = {
      {"Esc, then abandon", {"a", "B", "u", "r", kEsc, "y", kEsc}},
      {"saved with NO", {"a", "B", "u", "r", kF2, "n", kEsc, "y", kEsc}},
      {"a kind left empty", {"a", kF2, kEsc, kEsc, kEsc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake.keys(c.keys);
    EXPECT_TRUE(run());
    EXPECT_TRUE(events().empty());
  }
}

TEST_F(EventsScreenTest, ADateTheFormCannotReadKeepsTheFieldOpen) {
  keys({"a"});
  field("burial");
  keys({kEnter});
  field("31.2.1890");
  EXPECT_FALSE(run());
  EXPECT_TRUE(row(24).starts_with("Not a date: 31.2.1890")) << row(24);
  EXPECT_TRUE(events().empty());
}

TEST_F(EventsScreenTest, ALongNoteIsWrittenInTheNoteEditor) {
  keys({"a"});
  field("residence");
  keys({kEnter, kEnter});
  field("Leeds");
  keys({kF3});
  field("Lived with his uncle's family in Briggate,");
  field("then in lodgings");
  type("near the mill");
  // Up and Down keep the column; Backspace at a line's start joins it.
  keys({kUp, kEnd, kDown, kHome, kBackspace});
  keys({kF2, "y"});
  EXPECT_FALSE(run());
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0].note,
            "Lived with his uncle's family in Briggate,\n"
            "then in lodgingsnear the mill");
  EXPECT_TRUE(row(7).find("note") != std::string::npos) << row(7);

  // Opened again, the form shows how long it is; the field opens the editor.
  keys({"c", kDown, kDown, kDown, kDown});
  EXPECT_FALSE(run());
  EXPECT_EQ(row(12).substr(17, 30), "2 lines - F3 or Enter opens it");
  EXPECT_EQ(row(14).substr(2, 42),
            "Lived with his uncle's family in Briggate,");
}

TEST_F(EventsScreenTest, SourcesAreCitedFromTheStoresSourcesOrANewOne) {
  keys({"a"});
  field("baptism");
  keys({kEnter});
  field("20 MAR 1860");
  field("Leeds");
  keys({kEnter, "y"});
  // The existing source with a page, then a new one by its title.
  keys({"s", "a", kSpace});
  field("fol. 12");
  keys({"a", kDown, kSpace});
  field("Register of St Peter, Łódź");
  field("");
  EXPECT_FALSE(run());
  const std::vector<PersonEvent> now = events();
  ASSERT_EQ(now.size(), 1u);
  const std::vector<EventCitation>& cited = now[0].citations;
  ASSERT_EQ(cited.size(), 2u);
  EXPECT_EQ(cited[0].source, family.source);
  EXPECT_EQ(cited[0].page, "fol. 12");
  EXPECT_EQ(cited[1].title, "Register of St Peter, Łódź");
  EXPECT_NE(cited[1].source, 0);
  EXPECT_TRUE(row(7).find("page: fol. 12") != std::string::npos) << row(7);
}

TEST_F(EventsScreenTest, AChangeByAnotherProgramIsNeverWrittenOver) {
  PersonEvents seen = read_person_events(store, family.john);
  EventInput input;
  input.tag = "BURI";
  add_person_event(store, seen, input);
  PersonEvents stale = seen;
  // Another program changes John meanwhile.
  {
    StoreRecord john = *read_record(store, family.john);
    john.sex = "F";
    Transaction tx(store);
    write_record(tx, john);
    tx.commit();
  }
  struct Case {
    const char* what;
    void (*edit)(Store&, PersonEvents&);
  };
  const Case cases[] = {
      {"add",
       [](Store& st, PersonEvents& ev) { add_person_event(st, ev, {}); }},
      {"change",
       [](Store& st, PersonEvents& ev) {
         change_person_event(st, ev, ev.events[0].sid, {});
       }},
      {"delete",
       [](Store& st, PersonEvents& ev) {
         delete_person_event(st, ev, ev.events[0].sid);
       }},
      {"cite",
       [](Store& st, PersonEvents& ev) {
         cite_on_event(st, ev, ev.events[0].sid, 0, "A", "");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PersonEvents copy = stale;
    try {
      c.edit(store, copy);
      ADD_FAILURE() << "written over";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.fault(), StoreFault::kStale);
    }
    EXPECT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].tag, "BURI");
    EXPECT_TRUE(events()[0].citations.empty());
  }
}

}  // namespace
}  // namespace lin
