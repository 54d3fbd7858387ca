// Opening the family store: made when missing, reopened as it was, and a
// file that is not a sound store of this schema refused with one line and
// left exactly as it was.
#include "store/store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "store/record_io.h"
#include "store/store_links.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/undo_history.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Runs SQL on the file at PATH with SQLite directly, as another program
// would.
void run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

TEST(OpenStore, MakesTheStoreAndReopensIt) {
  TempFolder folder;
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    make_small_store(tx);
    write_meta(tx, kViewStampKey, "stamp-1");
    tx.commit();
  }
  // A store reads as one to any SQLite program: its id, schema version and
  // log mode are in the file.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(kStoreFileName, &db), SQLITE_OK);
  auto value = [db](const char* sql) {
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &q, nullptr);
    sqlite3_step(q);
    std::string v(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    return v;
  };
  EXPECT_EQ(value("PRAGMA application_id"),
            std::to_string(kStoreApplicationId));
  EXPECT_EQ(value("PRAGMA user_version"), std::to_string(kStoreSchemaVersion));
  EXPECT_EQ(value("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(value("SELECT count(*) FROM record WHERE kind = 1"), "6");
  sqlite3_close(db);

  Store again(kStoreFileName, {.create = false});
  EXPECT_EQ(read_meta(again, kViewStampKey), "stamp-1");
  EXPECT_EQ(read_meta(again, "no such key"), std::nullopt);
}

TEST(OpenStore, AnEmptyFileBecomesAStore) {
  // What a program killed while making the store leaves.
  TempFolder folder;
  write_file(kStoreFileName, "");
  Store store(kStoreFileName);
  Transaction tx(store);
  add_test_person(tx, {.given = "Ann", .surname = "Ash"});
  tx.commit();
}

TEST(OpenStore, RefusesWhatIsNoSoundStoreAndWritesNothing) {
  struct Case {
    const char* what;
    void (*make)();
    StoreFault fault;
    const char* says;
  };
  const Case cases[] = {
      {"text, not a database",
       [] { write_file(kStoreFileName, std::string(4096, 'x')); },
       StoreFault::kDamaged, "not an SQLite database"},
      {"a cut header",
       [] { write_file(kStoreFileName, std::string("SQLite format 3\0", 16)); },
       StoreFault::kDamaged, "not an SQLite database"},
      {"another program's database",
       [] {
         run_sql(kStoreFileName,
                 "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
       },
       StoreFault::kForeign, "another program"},
      {"a store of a newer schema",
       [] {
         { Store store(kStoreFileName); }
         run_sql(kStoreFileName, "PRAGMA user_version = 99");
       },
       StoreFault::kNewer, "newer version"},
      {"a store without its tables",
       [] {
         { Store store(kStoreFileName); }
         run_sql(kStoreFileName, "DROP TABLE link");
       },
       StoreFault::kDamaged, "damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    c.make();
    const std::string before = read_file(kStoreFileName);
    try {
      Store store(kStoreFileName);
      ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.fault(), c.fault);
      const std::string line = e.what();
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
      EXPECT_EQ(line.rfind(std::string(kStoreFileName) + ": ", 0), 0u) << line;
      EXPECT_NE(line.find(c.says), std::string::npos) << line;
    }
    EXPECT_EQ(read_file(kStoreFileName), before);
  }
}

TEST(OpenStore, DamageInsideTheFileStopsTheReadAndTheWrite) {
  TempFolder folder;
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    generate_store_tree(tx, 2000);
    tx.commit();
  }
  // Every page after the first few overwritten: the tables' pages are gone.
  std::string bytes = read_file(kStoreFileName);
  ASSERT_GT(bytes.size(), 40000u);
  for (std::size_t i = 8192; i < bytes.size(); ++i) bytes[i] = '\x5a';
  write_file(kStoreFileName, bytes);

  auto damaged = [](auto action) {
    try {
      action();
      return false;
    } catch (const StoreError& e) {
      return e.fault() == StoreFault::kDamaged &&
             std::string(e.what()).find('\n') == std::string::npos;
    }
  };
  EXPECT_TRUE(damaged([] {
    Store store(kStoreFileName);
    Transaction tx(store);
    add_test_person(tx, {.given = "New", .surname = "Person"});
    tx.commit();
  }));
  EXPECT_EQ(read_file(kStoreFileName), bytes);
}

TEST(OpenStore, AStoreOfTheFirstSchemaIsBroughtUpToThisOne) {
  TempFolder folder;
  SmallStore ash;
  std::vector<Link> before;
  {
    Store store(kStoreFileName);
    Transaction tx(store, "Made the Ash family");
    ash = make_small_store(tx);
    tx.commit();
    before = links_of(store, ash.ash_family);
  }
  // The links as the first schema kept them: by row id, with an index for
  // each end.
  run_sql(kStoreFileName, R"sql(
    CREATE TABLE link_v1 (
      id INTEGER PRIMARY KEY,
      family INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
      person INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
      role INTEGER NOT NULL, pedigree TEXT NOT NULL,
      family_sid INTEGER NOT NULL, family_position INTEGER NOT NULL,
      person_sid INTEGER NOT NULL, person_position INTEGER NOT NULL,
      stated INTEGER NOT NULL);
    INSERT INTO link_v1 (family, person, role, pedigree, family_sid,
      family_position, person_sid, person_position, stated)
      SELECT family, person, role, pedigree, family_sid, family_position,
      person_sid, person_position, stated FROM link ORDER BY family, family_sid;
    DROP TABLE link;
    ALTER TABLE link_v1 RENAME TO link;
    CREATE INDEX link_family ON link(family, family_position, person, role,
      person_position, pedigree);
    CREATE INDEX link_person ON link(person, person_position, family, role,
      pedigree);
    PRAGMA user_version = 1;
  )sql");
  Store store(kStoreFileName);
  Statement version(store, "PRAGMA user_version");
  ASSERT_TRUE(version.step());
  EXPECT_EQ(version.integer(0), kStoreSchemaVersion);
  EXPECT_EQ(links_of(store, ash.ash_family), before);
  EXPECT_EQ(links_of(store, ash.ann).size(), 2u);
  // Its changesets named the links by their old row ids.
  EXPECT_TRUE(undo_history(store).empty());
  Transaction tx(store);
  remove_link(tx, before[0].id);
  tx.commit();
  EXPECT_EQ(links_of(store, ash.ash_family).size(), before.size() - 1);
}

TEST(OpenStore, MissingStoreIsNotMadeWhenNotAsked) {
  TempFolder folder;
  for (StoreOptions options :
       {StoreOptions{.create = false}, StoreOptions{.read_only = true}}) {
    try {
      Store store(kStoreFileName, options);
      ADD_FAILURE() << "opened";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.fault(), StoreFault::kMissing);
    }
    EXPECT_FALSE(std::filesystem::exists(kStoreFileName));
  }
}

TEST(OpenStore, AMappedReaderReadsWhatWritersCommitBeforeAndAfterIt) {
  TempFolder folder;
  Store writer(kStoreFileName, {.durable = false});
  SmallStore ash;
  {
    Transaction tx(writer);
    ash = make_small_store(tx);
    tx.commit();
  }
  Store reader(kStoreFileName, {.read_only = true, .map_file = true});
  Statement& map = reader.statement("PRAGMA mmap_size");
  ASSERT_TRUE(map.step());
  EXPECT_GT(map.integer(0), 0);
  map.reset();
  EXPECT_EQ(read_brief_record(reader, ash.john)->names.at(0).given, "John");
  {
    Transaction tx(writer);
    add_test_person(tx, {.xref = "I9", .given = "Ida", .surname = "Ash"});
    tx.commit();
  }
  // Read from the log, then from the file once the log is written back.
  EXPECT_NE(find_identifier(reader, "I9"), 0);
  writer.execute("PRAGMA wal_checkpoint(TRUNCATE)");
  EXPECT_NE(find_identifier(reader, "I9"), 0);
  EXPECT_EQ(read_brief_record(reader, ash.mary)->names.at(0).given, "Mary");
}

TEST(OpenStore, RefusesALinkInPlaceOfTheStore) {
  TempFolder folder;
  { Store store("real.tree"); }
  std::filesystem::create_symlink("real.tree", kStoreFileName);
  EXPECT_THROW(Store store(kStoreFileName), StoreError);
}

TEST(StorePath, NamesTheFileInTheFolder) {
  EXPECT_EQ(store_path(""), "LNACLE.TREE");
  EXPECT_EQ(store_path("."), "LNACLE.TREE");
  EXPECT_EQ(store_path("family/ash"), "family/ash/LNACLE.TREE");
}

}  // namespace
}  // namespace lin
