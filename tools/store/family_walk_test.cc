// Walking the family by need: each person's parents, partners and
// children, families and sex as the store holds them, read once, the same
// as the whole link graph says, and one state of the store throughout.
#include "store/family_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "store/link_graph.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

using Ids = std::vector<RecordId>;

struct FamilyWalkTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};
  SmallStore ash;

  void SetUp() override {
    Transaction tx(store);
    ash = make_small_store(tx);
    tx.commit();
  }
};

TEST_F(FamilyWalkTest, GivesEachPersonsKinInTheFamiliesOrder) {
  FamilyWalk walk(store);
  struct Case {
    const char* who;
    RecordId person;
    Ids parents, partners, children;
    char sex;
  };
  const Case cases[] = {
      {"John", ash.john, {}, {ash.mary}, {ash.tom, ash.ann}, 'M'},
      {"Ann", ash.ann, {ash.john, ash.mary}, {ash.carl}, {ash.eva}, 'F'},
      {"Eva", ash.eva, {ash.carl, ash.ann}, {}, {}, 'F'},
      {"Tom", ash.tom, {ash.john, ash.mary}, {}, {}, 'M'},
      {"a source", ash.source, {}, {}, {}, ' '},
      {"no record", 9999, {}, {}, {}, ' '},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    const Kin& kin = walk.kin_of(c.person);
    EXPECT_EQ(kin.parents, c.parents);
    EXPECT_EQ(kin.partners, c.partners);
    EXPECT_EQ(kin.children, c.children);
    EXPECT_EQ(walk.sex_of(c.person), c.sex);
  }
  // Ann's families in her order: born into one, wife in the other.
  const auto families = walk.families_of(ash.ann);
  ASSERT_EQ(families.size(), 2u);
  EXPECT_EQ(families[0].family, ash.ash_family);
  EXPECT_EQ(families[0].role, LinkRole::kChild);
  EXPECT_EQ(families[1].family, ash.berg_family);
  EXPECT_EQ(families[1].role, LinkRole::kWife);
}

TEST_F(FamilyWalkTest, AgreesWithTheWholeGraphAndReadsEachPersonOnce) {
  {
    Transaction tx(store);
    generate_store_tree(tx, 2000);
    // A stated pedigree and a partner twice (remarried), said once.
    Link adopted{.family = ash.berg_family,
                 .person = ash.tom,
                 .role = LinkRole::kChild,
                 .pedigree = "adopted"};
    add_link(tx, adopted);
    add_test_family(tx, {.husband = ash.john, .wife = ash.mary});
    tx.commit();
  }
  const LinkGraph graph = read_link_graph(store);
  FamilyWalk walk(store);
  for (RecordId p = 1; p <= graph.max_id; ++p) {
    const auto want = families_of(graph, p);
    const auto got = walk.families_of(p);
    ASSERT_EQ(got.size(), want.size()) << p;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].family, want[i].family);
      EXPECT_EQ(got[i].role, want[i].role);
      EXPECT_EQ(walk.pedigree(got[i].pedigree),
                graph.pedigrees[want[i].pedigree]);
    }
    const auto members = walk.members_of(p);
    ASSERT_EQ(members.size(), members_of(graph, p).size()) << p;
    for (std::size_t i = 0; i < members.size(); ++i) {
      EXPECT_EQ(members[i].person, members_of(graph, p)[i].person);
    }
    if (graph.kind[p] == static_cast<int>(RecordKind::kPerson)) {
      EXPECT_EQ(walk.sex_of(p), graph.sex[p]);
    }
  }
  EXPECT_EQ(walk.kin_of(ash.tom).parents,
            (Ids{ash.john, ash.mary, ash.carl, ash.ann}));
  EXPECT_EQ(walk.kin_of(ash.john).partners, Ids{ash.mary});
  EXPECT_EQ(walk.pedigree(walk.families_of(ash.tom)[1].pedigree), "adopted");
  const std::size_t read = walk.people_read();
  walk.kin_of(ash.tom);
  walk.families_of(ash.ann);
  EXPECT_EQ(walk.people_read(), read);
}

TEST_F(FamilyWalkTest, ReadsOneStateOfTheStoreThroughout) {
  Store other(kStoreFileName);
  FamilyWalk walk(store);
  EXPECT_EQ(walk.families_of(ash.tom).size(), 1u);
  {
    Transaction tx(other);
    add_test_family(tx, {.husband = ash.tom, .wife = ash.eva});
    Link child{.family = ash.berg_family,
               .person = add_test_person(tx, {.given = "Late"})};
    add_link(tx, child);
    tx.commit();
  }
  // Read for the first time after the other program's save, as it was
  // before it.
  EXPECT_EQ(walk.members_of(ash.berg_family).size(), 3u);
  EXPECT_TRUE(walk.kin_of(ash.eva).partners.empty());
}

}  // namespace
}  // namespace lin
