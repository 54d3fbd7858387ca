// Edits of a folder with a family store: each kind lands in the store and
// undo takes it back, store and view alike; identifiers stay while view
// records renumber; a command takes an identifier or a number; a busy
// family, a view changed by another program and a form over a person
// changed since are refused with nothing written.
#include "maintain/store_saves.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/database_files.h"
#include "view/chart_view.h"
#include "family/family_database.h"
#include "maintain/edit_command.h"
#include "maintain/edit_operations.h"
#include "maintain/family_lookup.h"
#include "maintain/screen_test_fixture.h"
#include "store/record_io.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "support/command_output.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

CommandOutput edit(const std::vector<std::string>& args) {
  return capture_output([&](std::FILE* out, std::FILE* err) {
    return run_edit_command(args, out, err, Durability::kUnsynced);
  });
}

// The small Ash family in a store, its view around John (I1).
void ash_family() {
  Store store(kStoreFileName);
  {
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
  rebuild_chart_view(store, find_identifier(store, "I1"));
}

StoreRecord person(Store& store, const std::string& xref) {
  const RecordId id = find_identifier(store, xref);
  std::optional<StoreRecord> r =
      id == 0 ? std::nullopt : read_record(store, id);
  return r ? *r : StoreRecord{};
}

std::optional<Event> event(const StoreRecord& r, const std::string& tag) {
  for (const Event& e : r.events)
    if (e.tag == tag) return e;
  return std::nullopt;
}

// The partners and the children of FAMILY, as identifiers.
std::vector<std::string> members(Store& store, RecordId family, bool children) {
  std::vector<std::string> xrefs;
  for (const Link& l : links_of_family(store, family))
    if ((l.role == LinkRole::kChild) == children)
      xrefs.push_back(read_brief_record(store, l.person)->xref);
  return xrefs;
}

// The family PERSON is a child of, or a partner in (the first).
RecordId family_of(Store& store, const std::string& xref, bool as_child) {
  for (const Link& l : links_of_person(store, find_identifier(store, xref)))
    if ((l.role == LinkRole::kChild) == as_child) return l.family;
  return 0;
}

std::string view_record_of(Store& store, const std::string& xref) {
  const std::vector<int> records =
      view_records_of(store, find_identifier(store, xref));
  return records.empty() ? "" : std::to_string(records.front());
}

// Every record of the view names the individual the map says it stands
// for: the map is the one of this view.
void expect_map_matches_view(Store& store) {
  const FamilyDatabase view = read_family();
  ASSERT_FALSE(view.people.empty());
  for (int k = 1; k <= static_cast<int>(view.people.size()); ++k) {
    const RecordId id = person_of_view_record(store, k);
    ASSERT_NE(id, 0) << "record " << k;
    const StoreRecord r = *read_record(store, id);
    EXPECT_EQ(individual_name(view, k),
              r.names.at(0).surname + ", " + r.names.at(0).given)
        << "record " << k << " (" << r.xref << ")";
  }
}

// Every record of the store, and the view's files.
struct Snapshot {
  std::vector<StoreRecord> records;
  std::string individuals, places;
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot() {
  Snapshot s;
  {
    Store store(kStoreFileName, {.create = false});
    RecordScan scan(store);
    StoreRecord r;
    while (scan.next(r)) s.records.push_back(r);
  }
  s.individuals = read_file(kIndividualsFileName);
  s.places = read_file(kPlaceFileName);
  return s;
}

TEST(StoreEdits, EachKindLandsInTheStoreAndUndoTakesItBack) {
  struct Case {
    std::vector<std::string> args;
    std::function<void(Store&)> check;
    std::function<void(Transaction&)> setup = nullptr;
  };
  const Case cases[] = {
      {{"add", "--name", "Ash, Lucy", "--sex", "F", "--father", "I1",
        "--mother", "I2", "--born", "3 MAR 1895", "--born-at", "York"},
       [](Store& s) {
         const RecordId f1 = family_of(s, "I3", true);
         const std::vector<std::string> children = members(s, f1, true);
         ASSERT_EQ(children.size(), 3u);  // Tom, Ann, Lucy
         const StoreRecord lucy = person(s, children.back());
         EXPECT_EQ(lucy.names.at(0).value, "Lucy /Ash/");
         EXPECT_EQ(lucy.sex, "F");
         ASSERT_TRUE(event(lucy, "BIRT"));
         EXPECT_EQ(event(lucy, "BIRT")->date, "3 MAR 1895");
         EXPECT_EQ(event(lucy, "BIRT")->year_from, 1895);
         EXPECT_EQ(event(lucy, "BIRT")->place, "York");
       }},
      {{"change", "I3", "--name", "Ash, Thomas", "--died", "abt 1960",
        "--died-at", "Whitby"},
       [](Store& s) {
         const StoreRecord tom = person(s, "I3");
         EXPECT_EQ(tom.names.at(0).given, "Thomas");
         EXPECT_EQ(tom.names.at(0).value, "Thomas /Ash/");
         EXPECT_EQ(event(tom, "DEAT")->date, "ABT 1960");
         EXPECT_EQ(event(tom, "DEAT")->place, "Whitby");
         EXPECT_EQ(event(tom, "BIRT")->date, "1890");  // untouched
         // What the view does not show stays: John's cited birth.
         EXPECT_EQ(person(s, "I1").citations.size(), 1u);
       }},
      {{"change", "I5", "--father", "I3"},
       [](Store& s) {
         EXPECT_EQ(members(s, family_of(s, "I5", true), false),
                   std::vector<std::string>{"I3"});
       }},
      {{"change", "I3", "--spouse", "I6", "--married", "1940", "--married-at",
        "Leeds"},
       [](Store& s) {
         const RecordId f = family_of(s, "I6", false);
         ASSERT_NE(f, 0);
         const StoreRecord family = *read_record(s, f);
         ASSERT_TRUE(event(family, "MARR"));
         EXPECT_EQ(event(family, "MARR")->date, "1940");
         EXPECT_EQ(event(family, "MARR")->place, "Leeds");
       }},
      {{"marry", "I5", "--spouse", "I3", "--married", "1950", "--yes"},
       [](Store& s) {
         int families = 0;
         for (const Link& l : links_of_person(s, find_identifier(s, "I5")))
           families += l.role != LinkRole::kChild;
         EXPECT_EQ(families, 2);
       }},
      {{"delete", "I4"},
       [](Store& s) {
         EXPECT_EQ(find_identifier(s, "I4"), 0);
         EXPECT_EQ(members(s, family_of(s, "I6", true), false),
                   std::vector<std::string>{"I5"});
       }},
      // The marriage goes with what hangs under it; the children stay.
      {{"change", "I1", "--spouse", "0"},
       [](Store& s) {
         const StoreRecord family = *read_record(s, family_of(s, "I3", true));
         EXPECT_FALSE(event(family, "MARR"));
         EXPECT_TRUE(family.citations.empty());
         EXPECT_EQ(members(s, family.id, true).size(), 2u);
       },
       [](Transaction& tx) {
         Store& s = tx.store();
         StoreRecord family = *read_record(s, family_of(s, "I3", true));
         Citation c;
         c.sid = next_sid(family);
         c.parent = event(family, "MARR")->sid;
         c.source = find_identifier(s, "S1");
         c.page = "p. 12";
         family.citations.push_back(c);
         write_record(tx, family);
       }},
      {{"rename-place", "1", "Leeds, Yorkshire"},
       [](Store& s) {
         EXPECT_EQ(event(person(s, "I1"), "BIRT")->place, "Leeds, Yorkshire");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    TempFolder folder;
    ash_family();
    if (c.setup) {
      Store store(kStoreFileName, {.create = false});
      Transaction tx(store);
      c.setup(tx);
      tx.commit();
    }
    const Snapshot before = snapshot();
    const CommandOutput r = edit(c.args);
    ASSERT_EQ(r.status, 0) << r.err;
    if (c.args[0] != "rename-place") {
      EXPECT_NE(r.out.find("(I"), std::string::npos) << r.out;
    }
    {
      Store store(kStoreFileName, {.create = false});
      c.check(store);
      expect_map_matches_view(store);
      EXPECT_EQ(chart_view_state(store), ViewState::kCurrent);
    }
    const CommandOutput undone = edit({"undo"});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_EQ(undone.out, "took back: " + r.out);
    EXPECT_TRUE(snapshot() == before);
    EXPECT_FALSE(std::filesystem::exists(kUndoJournalFileName));
    EXPECT_EQ(edit({"undo"}).err,
              "lineacle-edit: refused: there is no change to undo\n");
  }
}

TEST(StoreEdits, UndoReachesFurtherThanTheJournal) {
  TempFolder folder;
  ash_family();
  for (int i = 0; i < 12; ++i)
    ASSERT_EQ(edit({"change", "I3", "--died", std::to_string(1950 + i)}).status,
              0);
  EXPECT_EQ(undo_info().depth, 12);
  {
    Store store(kStoreFileName, {.create = false});
    EXPECT_EQ(undo_info().change,
              "changed " + view_record_of(store, "I3") + " (I3) Ash, Tom");
  }
  for (int i = 0; i < 12; ++i) ASSERT_EQ(edit({"undo"}).status, 0);
  Store store(kStoreFileName, {.create = false});
  EXPECT_FALSE(event(person(store, "I3"), "DEAT"));
}

TEST(StoreEdits, IdentifiersStayWhileViewRecordsRenumber) {
  TempFolder folder;
  ash_family();
  // A father for John, before everyone in the view: every record moves.
  CommandOutput r = edit({"add", "--name", "Ash, Walter", "--sex", "M"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "added 7 (I7) Ash, Walter\n");
  Store store(kStoreFileName, {.create = false});
  const std::string tom_before = view_record_of(store, "I3");
  r = edit({"change", "I1", "--father", "I7"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(view_record_of(store, "I3"), tom_before);
  expect_map_matches_view(store);
  const std::string shown = edit({"show", "I3"}).out;
  EXPECT_EQ(shown.substr(0, shown.find('\n')),
            view_record_of(store, "I3") + " (I3) Ash, Tom");

  // Mary goes: the others keep their identifiers and their records match.
  r = edit({"delete", "@I2@"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("deleted ")) << r.out;
  EXPECT_NE(r.out.find("(I2) Hill, Mary"), std::string::npos) << r.out;
  EXPECT_EQ(find_identifier(store, "I2"), 0);
  for (const char* xref : {"I1", "I3", "I4", "I5", "I6", "I7"})
    EXPECT_NE(view_record_of(store, xref), "") << xref;
  expect_map_matches_view(store);
  EXPECT_EQ(members(store, family_of(store, "I3", true), false),
            std::vector<std::string>{"I1"});
}

TEST(StoreEdits, ACommandTakesAnIdentifierOrANumber) {
  struct Case {
    std::string who;  // "#" for Tom's record number
    int status;
    std::string err;
  } cases[] = {
      {"I3", 0, ""},
      {"@I3@", 0, ""},
      {"#", 0, ""},
      {"i3", 1, "lineacle-edit: refused: there is no individual i3\n"},
      {"I99", 1, "lineacle-edit: refused: there is no individual I99\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    TempFolder folder;
    ash_family();
    std::string who = c.who;
    if (who == "#") {
      Store store(kStoreFileName, {.create = false});
      who = view_record_of(store, "I3");
    }
    const CommandOutput r = edit({"change", who, "--died", "1950"});
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    Store store(kStoreFileName, {.create = false});
    const std::optional<Event> died = event(person(store, "I3"), "DEAT");
    EXPECT_EQ(died && died->date == "1950", c.status == 0);
  }
}

TEST(StoreEdits, AFullViewDoesNotBoundTheFamily) {
  TempFolder folder;
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    generate_store_tree(tx, 1200);
    tx.commit();
    rebuild_chart_view(store, find_identifier(store, "I1"));
  }
  ASSERT_EQ(read_family().people.size(), 999u);
  CommandOutput r = edit({"add", "--name", "Newman, Noah"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "added (I1201) Newman, Noah, not in the view\n");
  r = edit({"show", "I1201"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "lineacle-edit: refused: I1201 is not in the chart view; "
            "lineacle-view --root I1201 moves the view to them\n");
  EXPECT_EQ(read_family().people.size(), 999u);
}

TEST(StoreEdits, ABusyFamilyOrAViewChangedElsewhereIsNotWritten) {
  TempFolder folder;
  ash_family();
  const Snapshot before = snapshot();
  {
    Store other(kStoreFileName, {.create = false, .busy_timeout_ms = 0});
    Transaction writing(other);
    const CommandOutput r = edit({"change", "I3", "--died", "1950"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not saved: LNACLE.TREE: the family is busy"),
              std::string::npos)
        << r.err;
  }
  EXPECT_TRUE(snapshot() == before);

  std::string changed = read_file(kPlaceFileName);
  changed[0] = 'X';
  write_file(kPlaceFileName, changed);
  const CommandOutput r = edit({"change", "I3", "--died", "1950"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("changed by another program"), std::string::npos)
      << r.err;
  EXPECT_EQ(read_file(kPlaceFileName), changed);
  Store store(kStoreFileName, {.create = false});
  EXPECT_FALSE(event(person(store, "I3"), "DEAT"));
}

TEST(StoreEdits, AFormOverAPersonChangedSinceSaysSoAndWritesNothing) {
  TempFolder folder;
  ash_family();
  const FamilyRead seen = read_current_family();
  ASSERT_TRUE(seen.ok);
  int tom = 0;
  {
    Store store(kStoreFileName, {.create = false});
    tom = std::stoi(view_record_of(store, "I3"));
  }
  // Another program changes Tom after the form opened him.
  ASSERT_EQ(edit({"change", "I3", "--died", "1970"}).status, 0);
  PersonEdit form = person_form(seen.db, tom);
  form.death_date = "1980";
  const ChangeResult r = change_person(tom, form, {}, &seen.db);
  EXPECT_EQ(r.outcome, EditOutcome::kStale);
  EXPECT_NE(r.message.find("Ash, Tom"), std::string::npos) << r.message;
  Store store(kStoreFileName, {.create = false});
  EXPECT_EQ(std::to_string(r.person), view_record_of(store, "I3"));
  EXPECT_EQ(event(person(store, "I3"), "DEAT")->date, "1970");
}

TEST(StoreEdits, AFormFollowsItsPersonAcrossAnotherProgramsRenumbering) {
  TempFolder folder;
  ash_family();
  const FamilyRead seen = read_current_family();
  ASSERT_TRUE(seen.ok);
  int tom = 0, ann = 0;
  {
    Store store(kStoreFileName, {.create = false});
    tom = std::stoi(view_record_of(store, "I3"));
    ann = std::stoi(view_record_of(store, "I4"));
  }
  // Another program gives John a father: every record moves.
  ASSERT_EQ(edit({"add", "--name", "Ash, Walter", "--sex", "M"}).status, 0);
  ASSERT_EQ(edit({"change", "I1", "--father", "I7"}).status, 0);
  PersonEdit form = person_form(seen.db, tom);
  form.death_date = "1980";
  form.spouse = ann;  // chosen on the view the form saw
  const ChangeResult r = change_person(tom, form, {.yes = true}, &seen.db);
  ASSERT_EQ(r.outcome, EditOutcome::kDone) << r.message;
  Store store(kStoreFileName, {.create = false});
  EXPECT_EQ(std::to_string(r.person), view_record_of(store, "I3"));
  EXPECT_EQ(event(person(store, "I3"), "DEAT")->date, "1980");
  EXPECT_EQ(event(person(store, "I1"), "DEAT")->date, "1931");  // untouched
  bool married_to_ann = false;
  for (const Link& l : links_of_person(store, find_identifier(store, "I3")))
    if (l.role != LinkRole::kChild)
      for (const std::string& x : members(store, l.family, false))
        married_to_ann = married_to_ann || x == "I4";
  EXPECT_TRUE(married_to_ann);
}

TEST(StoreEdits, ASaveThatBreaksARuleOfTheCheckAsksOrSays) {
  struct Case {
    std::vector<std::string> args;
    std::string said;  // on standard error, "" for nothing
  } cases[] = {
      {{"change", "I3", "--died", "1880"},
       "lineacle-edit: check: born after the death: Ash, Tom (I3, born "
       "1890, died 1880)\n"},
      {{"change", "I3", "--died", "1950"}, ""},
      // A rule already broken is not said again for a change beside it.
      {{"change", "I3", "--died-at", "York"}, ""},
  };
  TempFolder folder;
  ash_family();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[2] + " " + c.args[3]);
    if (c.args[3] == "York") {
      ASSERT_EQ(edit({"change", "I3", "--died", "1880"}).status, 0);
    }
    const CommandOutput r = edit(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, c.said);
  }

  // A form asks first, and writes nothing until told YES.
  const FamilyRead seen = read_current_family();
  int tom = 0;
  {
    Store store(kStoreFileName, {.create = false});
    tom = std::stoi(view_record_of(store, "I3"));
  }
  PersonEdit form = person_form(seen.db, tom);
  form.death_date = "";
  form.birth_date = "1840";  // before his father's 1860
  ChangeResult r = change_person(tom, form, {}, &seen.db);
  EXPECT_EQ(r.outcome, EditOutcome::kAsk);
  EXPECT_TRUE(r.asks_check);
  EXPECT_NE(r.message.find("parent born after the child"), std::string::npos)
      << r.message;
  {
    Store store(kStoreFileName, {.create = false});
    EXPECT_EQ(event(person(store, "I3"), "BIRT")->date, "1890");
  }
  r = change_person(tom, form, {.despite_check = true}, &seen.db);
  EXPECT_EQ(r.outcome, EditOutcome::kDone) << r.message;
  EXPECT_EQ(r.broken_rules.size(), 2u);  // John's and Mary's
  Store store(kStoreFileName, {.create = false});
  EXPECT_EQ(event(person(store, "I3"), "BIRT")->date, "1840");
}

// CHANGE over a store: the form shows the identifier beside the record
// number, and its save goes into the store.
struct StoreFormTest : ScreenTest {
  std::string store_bytes;
  bool change_again() {
    write_file(kStoreFileName, store_bytes);
    return change();
  }
};

TEST_F(StoreFormTest, TheFormShowsTheIdentifierAndSavesIntoTheStore) {
  ash_family();
  store_bytes = read_file(kStoreFileName);
  for (const char* name : {kIndividualsFileName, kPlaceFileName})
    files[name] = read_file(name);
  std::string tom;
  {
    Store store(kStoreFileName, {.create = false});
    tom = view_record_of(store, "I3");
  }
  const std::string number = std::string(3 - tom.size(), '0') + tom;
  field("Tom");
  keys({kSpace});
  EXPECT_FALSE(change_again());
  EXPECT_EQ(row(7), padded("  Record:          " + number + " (I3)"));
  // Over the store the name's four parts come first: Died is the eighth.
  keys({kDown, kDown, kDown, kDown, kDown, kDown, kDown});
  field("1950");
  keys({kF2, "Y"});
  EXPECT_FALSE(change_again());
  EXPECT_EQ(row(7), padded("  Record:          " + number + " (I3)"));
  Store store(kStoreFileName, {.create = false});
  const StoreRecord saved = lin::person(store, "I3");
  ASSERT_TRUE(event(saved, "DEAT"));
  EXPECT_EQ(event(saved, "DEAT")->date, "1950");
  EXPECT_FALSE(std::filesystem::exists(kUndoJournalFileName));
}

TEST_F(StoreFormTest, AnAddSavedOutsideTheViewSaysSoAndEndsTheForm) {
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    generate_store_tree(tx, 1200);
    tx.commit();
    rebuild_chart_view(store, find_identifier(store, "I1"));
  }
  store_bytes = read_file(kStoreFileName);
  for (const char* name : {kIndividualsFileName, kPlaceFileName})
    files[name] = read_file(name);
  // No relatives: outside the view of 999. Over the store the form asks
  // for the given names, then the surname.
  field("Noah");
  keys({kEnd});
  for (int i = 0; i < 40; ++i) keys({kBackspace});
  field("Newman");
  keys({kF2, "Y"});
  EXPECT_FALSE(add());  // the notice waits for Esc
  EXPECT_NE(row(25).find("Newman, Noah, not in the view"), std::string::npos)
      << row(25);
  Store store(kStoreFileName, {.create = false});
  Statement q(store, "SELECT count(*) FROM name WHERE given = 'Noah'");
  ASSERT_TRUE(q.step());
  EXPECT_EQ(q.integer(0), 1);
}

}  // namespace
}  // namespace lin
