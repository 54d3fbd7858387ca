// Undo through the store: each kind of change taken back whole, newest
// first, as far back as the history reaches, and refused when the family
// has since been changed by a write that kept no undo entry.
#include "store/undo_history.h"

#include <gtest/gtest.h>

#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Everything of the family, for comparing whole states (revisions aside:
// taking back a change gives records their old ones).
std::vector<StoreRecord> whole_family(Store& store) {
  std::vector<StoreRecord> all;
  RecordScan scan(store);
  StoreRecord r;
  while (scan.next(r)) all.push_back(r);
  return all;
}

struct UndoTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};
  SmallStore s;

  void SetUp() override {
    Transaction tx(store);
    s = make_small_store(tx);
    tx.commit();
  }
};

TEST_F(UndoTest, EachKindOfChangeIsTakenBackWhole) {
  struct Case {
    const char* name;
    void (*change)(Transaction&, const SmallStore&);
  };
  const Case cases[] = {
      {"Added Ash, Jane",
       [](Transaction& tx, const SmallStore&) {
         add_test_person(
             tx, {.given = "Jane", .surname = "Ash", .birth_date = "1895"});
       }},
      {"Changed Ash, Tom",
       [](Transaction& tx, const SmallStore& f) {
         StoreRecord tom = *read_record(tx.store(), f.tom);
         tom.events[0].date = "ABT 1889";
         tom.events[0].place = "Kraków";
         tom.names[0].nickname = "Tommy";
         write_record(tx, tom);
       }},
      {"Deleted Ash, John",
       [](Transaction& tx, const SmallStore& f) { delete_record(tx, f.john); }},
      {"Deleted the source",
       [](Transaction& tx, const SmallStore& f) {
         delete_record(tx, f.source);
       }},
      {"Married Ash, Tom",
       [](Transaction& tx, const SmallStore& f) {
         RecordId wife =
             add_test_person(tx, {.given = "Ida", .surname = "Lowe"});
         add_test_family(
             tx, {.husband = f.tom, .wife = wife, .marriage_date = "1915"});
       }},
      {"Removed Eva from her family",
       [](Transaction& tx, const SmallStore& f) {
         for (const Link& l : links_of(tx.store(), f.eva)) {
           remove_link(tx, l.id);
         }
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<StoreRecord> before = whole_family(store);
    {
      Transaction tx(store, c.name);
      c.change(tx, s);
      tx.commit();
    }
    ASSERT_NE(whole_family(store), before);
    ASSERT_EQ(undo_history(store).front().name, c.name);
    EXPECT_EQ(undo_last_change(store), c.name);
    EXPECT_EQ(whole_family(store), before);
  }
  EXPECT_EQ(undo_last_change(store), "");
}

TEST_F(UndoTest, TakesBackTheNewestFirstAsFarAsTheHistoryReaches) {
  const std::vector<StoreRecord> start = whole_family(store);
  std::vector<std::vector<StoreRecord>> states;
  for (int i = 1; i <= kUndoDepth + 5; ++i) {
    states.push_back(whole_family(store));
    Transaction tx(store, "Added Ash, Child" + std::to_string(i));
    add_test_person(tx,
                    {.given = "Child" + std::to_string(i), .surname = "Ash"});
    tx.commit();
  }
  std::vector<UndoEntry> history = undo_history(store);
  ASSERT_EQ(history.size(), static_cast<std::size_t>(kUndoDepth));
  EXPECT_EQ(history.front().name,
            "Added Ash, Child" + std::to_string(kUndoDepth + 5));
  for (int i = kUndoDepth + 5; i > 5; --i) {
    EXPECT_EQ(undo_last_change(store), "Added Ash, Child" + std::to_string(i));
    EXPECT_EQ(whole_family(store), states[static_cast<std::size_t>(i - 1)]);
  }
  EXPECT_EQ(undo_last_change(store), "");
  EXPECT_NE(whole_family(store), start);
}

TEST_F(UndoTest, AChangeSinceWithoutUndoStopsTheTakingBack) {
  {
    Transaction tx(store, "Changed Ash, Tom");
    StoreRecord tom = *read_record(store, s.tom);
    tom.sex = "U";
    write_record(tx, tom);
    tx.commit();
  }
  {
    Transaction tx(store);  // another program's import, say
    StoreRecord tom = *read_record(store, s.tom);
    tom.sex = "F";
    write_record(tx, tom);
    tx.commit();
  }
  const std::vector<StoreRecord> now = whole_family(store);
  try {
    undo_last_change(store);
    ADD_FAILURE() << "taken back";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.fault(), StoreFault::kStale);
  }
  EXPECT_EQ(whole_family(store), now);

  // Metadata (the view's stamp) is no change of the family.
  Transaction tx(store, "Stamped");
  write_meta(tx, kViewStampKey, "x");
  tx.commit();
  EXPECT_EQ(undo_history(store).front().name, "Changed Ash, Tom");
  Transaction forget(store);
  forget_undo_history(forget);
  forget.commit();
  EXPECT_TRUE(undo_history(store).empty());
}

TEST_F(UndoTest, AnImportReplacesTheFamilyAndItsHistoryInOneTransaction) {
  {
    Transaction tx(store, "Added Ash, Jane");
    add_test_person(tx, {.given = "Jane", .surname = "Ash"});
    tx.commit();
  }
  {
    Transaction tx(store);
    clear_family(tx);
    add_test_person(tx, {.xref = "I1", .given = "Only", .surname = "One"});
    tx.commit();
  }
  std::vector<StoreRecord> all = whole_family(store);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].names[0].value, "Only /One/");
  EXPECT_TRUE(undo_history(store).empty());
  EXPECT_EQ(undo_last_change(store), "");
}

}  // namespace
}  // namespace lin
