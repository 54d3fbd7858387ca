// A family load: the new family written as a plain transaction would
// write it, every read inside the load seeing what was written, and the
// store left as it was (its indexes, log mode and foreign keys) whether the
// load commits, goes without its commit or is refused at the commit.
#include "store/family_load.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/family_walk.h"
#include "store/link_graph.h"
#include "store/name_lookup.h"
#include "store/record_io.h"
#include "store/schema.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/store_meta.h"
#include "store/undo_history.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// Every record of STORE with its revision left out: revisions count the
// store's writes, which differ between two stores made differently.
std::vector<StoreRecord> family_of(Store& store) {
  std::vector<StoreRecord> all;
  RecordScan scan(store);
  StoreRecord r;
  while (scan.next(r)) {
    r.revision = 0;
    all.push_back(r);
  }
  return all;
}

std::string pragma_text(Store& store, const char* sql) {
  Statement q(store, sql);
  return q.step() ? std::string(q.text(0)) : "";
}

// What every store must look like between writes, whatever its last write
// did.
void expect_store_as_usual(Store& store) {
  EXPECT_EQ(pragma_text(store, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(pragma_text(store, "PRAGMA foreign_keys"), "1");
  EXPECT_EQ(pragma_text(store, "PRAGMA synchronous"), "2");  // FULL
  EXPECT_EQ(pragma_text(store, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(pragma_text(store, "PRAGMA foreign_key_check"), "");
  for (int i = 0; i < kStoreIndexCount; ++i) {
    Statement q(store,
                "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                "name = ?");
    q.bind(1, kStoreIndexes[i].name);
    ASSERT_TRUE(q.step());
    EXPECT_EQ(q.integer(0), 1) << kStoreIndexes[i].name;
  }
  EXPECT_FALSE(store.indexes_deferred());
}

struct FamilyLoadTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};

  void SetUp() override {
    Transaction tx(store, "Made the Ash family");
    make_small_store(tx);
    write_meta(tx, kViewStampKey, "stamp-1");
    tx.commit();
  }
};

TEST_F(FamilyLoadTest, WritesWhatATransactionWritesAndLeavesTheStoreAsUsual) {
  // More people than the rows held for one write: several writes of them.
  constexpr int kPeople = 1200;
  TempFolder elsewhere(TempFolder::kStayOutside);
  Store plain(store_path(elsewhere.path().string()));
  {
    Transaction tx(plain);
    add_every_kind(tx);
    generate_store_tree(tx, kPeople);
    tx.commit();
  }
  {
    FamilyLoad load(store);
    EXPECT_TRUE(load.alone());
    add_every_kind(load.transaction());
    generate_store_tree(load.transaction(), kPeople);
    load.commit();
  }
  const std::vector<StoreRecord> loaded = family_of(store);
  EXPECT_EQ(loaded, family_of(plain));
  EXPECT_GT(loaded.size(), static_cast<std::size_t>(kPeople));
  expect_store_as_usual(store);
  // The history went with the old family; the metadata stayed.
  EXPECT_TRUE(undo_history(store).empty());
  EXPECT_EQ(read_meta(store, kViewStampKey), "stamp-1");
  // New identifiers go on from those of the new family.
  auto add_new = [](Store& to) {
    Transaction tx(to);
    return read_record(to, add_test_person(tx, {.given = "New"}))->xref;
  };
  EXPECT_EQ(add_new(store), add_new(plain));
}

TEST_F(FamilyLoadTest, ReadsInsideTheLoadSeeEverythingWrittenSoFar) {
  FamilyLoad load(store);
  Transaction& tx = load.transaction();
  generate_store_tree(tx, 300);
  const RecordId late = add_test_person(
      tx, {.xref = "I900", .given = "Late", .surname = "Comer", .sex = "F"});
  const RecordId son =
      add_test_person(tx, {.given = "Son", .surname = "Comer"});
  const RecordId first = find_identifier(store, "I1");
  const RecordId family =
      add_test_family(tx, {.husband = first, .wife = late, .children = {son}});

  EXPECT_EQ(read_record(store, late)->names[0].value, "Late /Comer/");
  EXPECT_EQ(find_identifier(store, "I900"), late);
  EXPECT_EQ(links_of_family(store, family).size(), 3u);
  ASSERT_EQ(find_names_starting(store, "comer, late", 5).size(), 1u);
  FamilyWalk walk(store);
  EXPECT_EQ(walk.kin_of(son).parents, (std::vector<RecordId>{first, late}));
  EXPECT_EQ(walk.sex_of(late), 'F');
  long people = 0;
  for (std::uint8_t kind : read_link_graph(store).kind) {
    people += kind == static_cast<int>(RecordKind::kPerson);
  }
  EXPECT_EQ(people, 302);
  load.commit();
  expect_store_as_usual(store);
}

TEST_F(FamilyLoadTest, NumberedRecordsTakePointersToRecordsWrittenLater) {
  // A citation of source 3 and a note under a FAMC line, written before
  // the source and the family exist.
  FamilyLoad load(store);
  Transaction& tx = load.transaction();
  StoreRecord child;
  child.xref = "I1";
  Citation cited;
  cited.sid = 1;
  cited.source = 3;
  cited.page = "p. 4";
  child.citations.push_back(cited);
  NoteLink under_famc;
  under_famc.sid = 3;
  under_famc.parent = 2;  // the FAMC line
  under_famc.position = 0;
  under_famc.text = "adopted at two";
  child.notes.push_back(under_famc);
  add_numbered_record(tx, child, 1, std::vector<int>{2});
  StoreRecord family;
  family.kind = RecordKind::kFamily;
  family.xref = "F1";
  add_numbered_record(tx, family, 2);
  StoreRecord source;
  source.kind = RecordKind::kSource;
  source.xref = "S1";
  source.title = "Parish register";
  add_numbered_record(tx, source, 3);
  Link link{.family = 2, .person = 1, .role = LinkRole::kChild,
            .pedigree = "adopted", .family_sid = 1, .family_position = 0,
            .person_sid = 2, .person_position = 1};
  add_link(tx, link);
  // A taken id, or a record that is not new, is refused.
  StoreRecord again;
  again.xref = "I2";
  EXPECT_THROW(add_numbered_record(tx, again, 3), StoreError);
  StoreRecord old = *read_record(store, 1);
  EXPECT_THROW(add_numbered_record(tx, old, 4), StoreError);
  load.commit();

  const StoreRecord read = *read_record(store, find_identifier(store, "I1"));
  ASSERT_EQ(read.citations.size(), 1u);
  EXPECT_EQ(read.citations[0].source, find_identifier(store, "S1"));
  ASSERT_EQ(read.notes.size(), 1u);
  EXPECT_EQ(read.notes[0].parent, read.links.at(0).person_sid);
  EXPECT_EQ(read.links[0].pedigree, "adopted");
  expect_store_as_usual(store);
}

TEST_F(FamilyLoadTest, ALoadWithoutItsCommitOrRefusedAtItLeavesTheOldFamily) {
  const std::vector<StoreRecord> before = family_of(store);
  // Each writes a family with one pointer to a record that is not there,
  // the refusal naming its table; the first is never committed.
  struct Case {
    const char* what;
    const char* table;  // "" when the load goes without its commit
    void (*dangle)(Transaction& tx);
  };
  const Case cases[] = {
      {"no commit", "", [](Transaction&) {}},
      {"a citation of no source", "citation",
       [](Transaction& tx) {
         StoreRecord r{.kind = RecordKind::kPerson};
         r.citations.push_back({.sid = 1, .source = 9999});
         write_record(tx, r);
       }},
      {"a note link to no note", "note_link",
       [](Transaction& tx) {
         StoreRecord r{.kind = RecordKind::kPerson};
         r.notes.push_back({.sid = 1, .note = 9999});
         write_record(tx, r);
       }},
      {"a media link to no media", "media_link",
       [](Transaction& tx) {
         StoreRecord r{.kind = RecordKind::kPerson};
         r.media.push_back({.sid = 1, .media = 9999});
         write_record(tx, r);
       }},
      {"a source in no repository", "repository_link",
       [](Transaction& tx) {
         StoreRecord r{.kind = RecordKind::kSource};
         r.repositories.push_back({.sid = 1, .repository = 9999});
         write_record(tx, r);
       }},
      {"a child of no family", "link",
       [](Transaction& tx) {
         Link link{.family = 9999,
                   .person = add_test_person(tx, {.given = "Lost"}),
                   .family_sid = 1,
                   .family_position = 0,
                   .person_sid = 100,
                   .person_position = 100};
         add_link(tx, link);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      FamilyLoad load(store);
      generate_store_tree(load.transaction(), 500);
      c.dangle(load.transaction());
      if (*c.table != '\0') {
        try {
          load.commit();
          ADD_FAILURE() << "committed";
        } catch (const StoreError& e) {
          EXPECT_EQ(e.fault(), StoreFault::kInvalid);
          EXPECT_NE(std::string(e.what()).find(std::string("the ") + c.table +
                                               " table"),
                    std::string::npos)
              << e.what();
        }
      }
    }
    EXPECT_EQ(family_of(store), before);
    EXPECT_EQ(undo_history(store).size(), 1u);
    expect_store_as_usual(store);
  }
}

TEST_F(FamilyLoadTest, AWriteOfHeldRowsThatFailedRefusesTheCommit) {
  const std::vector<StoreRecord> before = family_of(store);
  {
    FamilyLoad load(store);
    // Taken away behind the store's back: the next write of the held
    // citations fails, in whichever call it falls.
    sqlite3_exec(store.connection(), "DROP TABLE citation", nullptr, nullptr,
                 nullptr);
    EXPECT_THROW(generate_store_tree(load.transaction(), 1000), StoreError);
    for (int i = 0; i < kStoreTableCount; ++i) {
      if (std::string(kStoreTables[i].name) == "citation") {
        sqlite3_exec(store.connection(), kStoreTables[i].sql, nullptr, nullptr,
                     nullptr);
      }
    }
    // A caller that goes on regardless cannot commit what is left, the
    // table back or not.
    add_test_person(load.transaction(), {.given = "After"});
    try {
      load.commit();
      ADD_FAILURE() << "committed";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.fault(), StoreFault::kFailed);
    }
  }
  EXPECT_EQ(family_of(store), before);
  expect_store_as_usual(store);
}

TEST_F(FamilyLoadTest, BesideAnotherConnectionTheLoadKeepsTheLog) {
  Store reader(kStoreFileName, {.read_only = true});
  const std::vector<StoreRecord> before = family_of(reader);
  FamilyLoad load(store);
  EXPECT_FALSE(load.alone());
  generate_store_tree(load.transaction(), 3000);
  // The reader reads on, the old family whole.
  EXPECT_EQ(family_of(reader), before);
  load.commit();
  EXPECT_EQ(family_of(reader).size(), family_of(store).size());
  expect_store_as_usual(store);
}

TEST(ClearFamily, ARollbackBringsBackTheFamilyWithItsIndexes) {
  TempFolder folder;
  Store store(kStoreFileName);
  {
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
  const std::vector<StoreRecord> before = family_of(store);
  {
    Transaction tx(store);
    clear_family(tx);
    EXPECT_TRUE(store.indexes_deferred());
    generate_store_tree(tx, 50);
  }
  EXPECT_EQ(family_of(store), before);
  expect_store_as_usual(store);
  EXPECT_EQ(find_names_starting(store, "ash, john", 2).size(), 1u);
}

}  // namespace
}  // namespace lin
