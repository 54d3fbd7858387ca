// The search over the family store answers as the search over the chart
// view of the same family: one family written both ways, with half and
// step relations, in-laws of several kinds, a man married twice, a child
// adopted into one family and born into another, and a family whose
// husband and wife are recorded the wrong way round.
#include "relations/store_graph.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/database.h"
#include "relations/graph_relations.h"
#include "relations/individual_links.h"
#include "relations/kinship_search.h"
#include "state.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/person_records.h"
#include "support/scripted_platform.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct Member {
  const char* name;
  char sex;    // '1' or '2'
  int record;  // its first record in the view
};

// The individuals, in store order, and the view's first record of each.
constexpr Member kPeople[] = {
    {"Alf", '1', 1},   {"Ann", '2', 3},   {"Ben", '1', 4},  {"Bess", '2', 5},
    {"Colin", '1', 6}, {"Cyril", '1', 7}, {"Deb", '2', 8},  {"Dot", '2', 9},
    {"Gwen", '2', 10}, {"Ivor", '1', 12}, {"Hal", '1', 13}, {"Jill", '2', 14},
    {"Eric", '1', 15}, {"Fay", '2', 16},  {"Gus", '1', 17}, {"Hilda", '2', 18},
    {"Kit", '1', 19},  {"Meg", '2', 20},  {"Lou", '2', 21}, {"Eve", '2', 22},
    {"Ned", '1', 23},
};

// The same family as the view's records: Alf and Gwen each married twice
// (a further record each), Ned the son of Jill alone.
std::vector<PersonSpec> view_records() {
  return {
      {.number = 1, .spouse = 3, .name = "ALF"},
      {.number = 2, .spouse = 10, .marriage_sequence = '2', .name = "ALF"},
      {.number = 3, .sex = '2', .spouse = 1, .name = "ANN"},
      {.number = 4, .spouse = 5, .name = "BEN"},
      {.number = 5, .sex = '2', .spouse = 4, .name = "BESS"},
      {.number = 6, .father = 1, .mother = 3, .spouse = 8, .name = "COLIN"},
      {.number = 7, .father = 1, .mother = 3, .spouse = 9, .name = "CYRIL"},
      {.number = 8,
       .sex = '2',
       .father = 4,
       .mother = 5,
       .spouse = 6,
       .name = "DEB"},
      {.number = 9,
       .sex = '2',
       .father = 4,
       .mother = 5,
       .spouse = 7,
       .name = "DOT"},
      {.number = 10, .sex = '2', .spouse = 2, .name = "GWEN"},
      {.number = 11,
       .sex = '2',
       .spouse = 12,
       .marriage_sequence = '2',
       .name = "GWEN"},
      {.number = 12, .spouse = 11, .name = "IVOR"},
      {.number = 13, .father = 2, .mother = 10, .spouse = 20, .name = "HAL"},
      {.number = 14, .sex = '2', .father = 12, .mother = 11, .name = "JILL"},
      {.number = 15, .father = 6, .mother = 8, .spouse = 16, .name = "ERIC"},
      {.number = 16,
       .sex = '2',
       .father = 17,
       .mother = 18,
       .spouse = 15,
       .name = "FAY"},
      {.number = 17, .spouse = 18, .name = "GUS"},
      {.number = 18, .sex = '2', .spouse = 17, .name = "HILDA"},
      {.number = 19, .father = 17, .mother = 18, .spouse = 22, .name = "KIT"},
      {.number = 20, .sex = '2', .spouse = 13, .name = "MEG"},
      {.number = 21, .sex = '2', .father = 13, .mother = 20, .name = "LOU"},
      {.number = 22,
       .sex = '2',
       .father = 7,
       .mother = 9,
       .spouse = 19,
       .name = "EVE"},
      {.number = 23, .mother = 14, .name = "NED"},
  };
}

struct StoreGraphTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};
  std::vector<RecordId> id;  // by index of kPeople

  RecordId person(const char* name) const {
    for (std::size_t k = 0; k < std::size(kPeople); ++k) {
      if (std::string(kPeople[k].name) == name) return id[k];
    }
    ADD_FAILURE() << name;
    return 0;
  }

  void SetUp() override {
    Transaction tx(store);
    for (const Member& m : kPeople) {
      id.push_back(add_test_person(tx, {.given = m.name,
                                        .surname = "Ash",
                                        .sex = m.sex == '1' ? "M" : "F"}));
    }
    auto family = [&](const char* husband, const char* wife,
                      std::vector<const char*> children) {
      std::vector<RecordId> kids;
      for (const char* child : children) kids.push_back(person(child));
      return add_test_family(tx, {.husband = husband ? person(husband) : 0,
                                  .wife = wife ? person(wife) : 0,
                                  .children = kids});
    };
    family("Alf", "Ann", {"Colin", "Cyril"});
    family("Alf", "Gwen", {"Hal"});
    family("Ben", "Bess", {"Deb", "Dot"});
    family("Ivor", "Gwen", {"Jill"});
    family("Colin", "Deb", {"Eric"});
    family("Cyril", "Dot", {"Eve"});
    family("Gus", "Hilda", {"Fay", "Kit"});
    family("Eric", "Fay", {});
    // Ned was adopted by Kit and Eve, in his order before the family he
    // was born into: the birth family gives his parents.
    const RecordId adoptive = family("Kit", "Eve", {});
    Link adopted;
    adopted.family = adoptive;
    adopted.person = person("Ned");
    adopted.role = LinkRole::kChild;
    adopted.pedigree = "adopted";
    add_link(tx, adopted);
    family(nullptr, "Jill", {"Ned"});
    // Husband and wife the wrong way round: Hal is Lou's father all the
    // same.
    family("Meg", "Hal", {"Lou"});
    tx.commit();
  }
};

TEST_F(StoreGraphTest, EveryTwoPeopleAreRelatedAsInTheView) {
  make_individuals_file(view_records());
  ScriptedPlatform fake;
  State s(fake);
  load_database(s);
  const IndividualLinks links = individual_links(s);
  StoreGraph graph(store);
  int half = 0, in_law = 0, step = 0, related = 0;
  for (std::size_t a = 0; a < std::size(kPeople); ++a) {
    for (std::size_t b = 0; b < std::size(kPeople); ++b) {
      if (a == b) continue;
      SCOPED_TRACE(std::string(kPeople[a].name) + " and " + kPeople[b].name);
      const std::vector<FoundRelation> view =
          find_relations(links, kPeople[a].record, kPeople[b].record);
      EXPECT_EQ(find_relations(graph, id[a], id[b]), view);
      related += !view.empty();
      for (const FoundRelation& r : view) {
        half += r.half;
        in_law += r.kind != Kinship::blood && r.kind != Kinship::spouse;
        step += r.kind == Kinship::step_parent || r.kind == Kinship::step_child;
      }
    }
  }
  // The family holds each kind the search tells apart.
  EXPECT_GT(half, 4);
  EXPECT_GT(step, 2);
  EXPECT_GT(in_law, 20);
  EXPECT_GT(related, 250);
}

TEST_F(StoreGraphTest, GivesParentsPartnersAndSexAsTheViewHasThem) {
  StoreGraph graph(store);
  struct Case {
    const char* who;
    const char *father, *mother;
    std::vector<const char*> partners;
    char sex;
  };
  const Case cases[] = {
      {"Ned", nullptr, "Jill", {}, '1'},
      {"Lou", "Hal", "Meg", {}, '2'},
      {"Alf", nullptr, nullptr, {"Ann", "Gwen"}, '1'},
      {"Gwen", nullptr, nullptr, {"Alf", "Ivor"}, '2'},
      {"Hal", "Alf", "Gwen", {"Meg"}, '1'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    const Parents p = graph.parents_of(person(c.who));
    EXPECT_EQ(p.father, c.father ? person(c.father) : 0);
    EXPECT_EQ(p.mother, c.mother ? person(c.mother) : 0);
    std::vector<PersonId> partners;
    for (const char* partner : c.partners) partners.push_back(person(partner));
    std::sort(partners.begin(), partners.end());
    const auto got = graph.partners_of(person(c.who));
    EXPECT_EQ(std::vector<PersonId>(got.begin(), got.end()), partners);
    EXPECT_EQ(graph.sex_of(person(c.who)), c.sex);
  }
}

}  // namespace
}  // namespace lin
