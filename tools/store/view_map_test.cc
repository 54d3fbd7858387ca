// The chart view's record map: written whole with the view, read both
// ways, emptied with the family it stood for, and added to a store of the
// schema before it.
#include "store/view_map.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct ViewMapTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};
  SmallStore ash;

  void SetUp() override {
    Transaction tx(store);
    ash = make_small_store(tx);
    tx.commit();
  }
  void write(const std::vector<RecordId>& people) {
    Transaction tx(store);
    write_view_map(tx, people);
    tx.commit();
  }
};

TEST_F(ViewMapTest, FindsThePersonOfARecordAndTheRecordsOfAPerson) {
  // Record 3 is John's further marriage; record 4 stands for no one.
  write({ash.john, ash.mary, ash.john, 0, ash.eva});
  struct Case {
    int record;
    RecordId person;
  };
  const Case cases[] = {{1, ash.john}, {2, ash.mary}, {3, ash.john}, {4, 0},
                        {5, ash.eva},  {6, 0},        {0, 0},        {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(person_of_view_record(store, c.record), c.person);
  }
  EXPECT_EQ(view_records_of(store, ash.john), (std::vector<int>{1, 3}));
  EXPECT_EQ(view_records_of(store, ash.eva), (std::vector<int>{5}));
  EXPECT_TRUE(view_records_of(store, ash.tom).empty());
}

TEST_F(ViewMapTest, AWriteReplacesTheWholeMap) {
  write({ash.john, ash.mary, ash.tom});
  write({ash.ann});
  EXPECT_EQ(person_of_view_record(store, 1), ash.ann);
  EXPECT_EQ(person_of_view_record(store, 2), 0);
  EXPECT_TRUE(view_records_of(store, ash.john).empty());
}

TEST_F(ViewMapTest, ARolledBackWriteLeavesTheMapAsItWas) {
  write({ash.john});
  {
    Transaction tx(store);
    write_view_map(tx, {ash.mary, ash.tom});
  }
  EXPECT_EQ(person_of_view_record(store, 1), ash.john);
  EXPECT_EQ(person_of_view_record(store, 2), 0);
}

TEST_F(ViewMapTest, FindsNoOneForAPersonNoLongerInTheStore) {
  write({ash.john, ash.source, ash.tom});
  {
    Transaction tx(store);
    delete_record(tx, ash.tom);
    tx.commit();
  }
  EXPECT_EQ(person_of_view_record(store, 1), ash.john);
  EXPECT_EQ(person_of_view_record(store, 2), 0);  // a source is no one
  EXPECT_EQ(person_of_view_record(store, 3), 0);
  // An import that replaces the family empties the map with it.
  Transaction tx(store);
  clear_family(tx);
  tx.commit();
  EXPECT_TRUE(view_records_of(store, ash.john).empty());
}

TEST(ViewMapUpgrade, AStoreOfTheSchemaBeforeTheMapGetsOne) {
  TempFolder folder;
  RecordId john = 0;
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    john = make_small_store(tx).john;
    tx.commit();
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(kStoreFileName, &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "DROP TABLE view_record; PRAGMA user_version = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  Store store(kStoreFileName);
  Transaction tx(store);
  write_view_map(tx, {john});
  tx.commit();
  EXPECT_EQ(person_of_view_record(store, 1), john);
}

}  // namespace
}  // namespace lin
