// A folder of chart files alone given its store: the sample family taken
// whole (every individual, their further-marriage records with them, names,
// dates and places as the records hold them), the files left byte for byte
// as they were and standing as the store's view; nothing made where there
// is a store already or no chart files.
#include "view/chart_files_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "db/database_files.h"
#include "view/chart_view.h"
#include "family/family_database.h"
#include "gedcom/record_families.h"
#include "report_cli/store_people.h"
#include "sample/sample_source.h"
#include "store/store.h"
#include "store/view_map.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

SampleDatabase sample_files() {
  std::ifstream in(LINEACLE_SAMPLE_SOURCE);
  std::stringstream source;
  source << in.rdbuf();
  SampleDatabase sample = build_sample_database(source.str(), "sample");
  write_file(kIndividualsFileName, sample.individuals);
  write_file(kPlaceFileName, sample.places);
  return sample;
}

TEST(TakeChartFilesIntoStore, TheSampleFamilyWholeWithItsFilesAsTheView) {
  TempFolder folder;
  const SampleDatabase sample = sample_files();
  const FamilyDatabase db = read_family();
  const RecordFamilies families = record_families(db);
  ASSERT_TRUE(chart_files_without_store());

  const ChartFilesTaken taken = take_chart_files_into_store();
  ASSERT_TRUE(taken.made);
  EXPECT_EQ(taken.individuals, static_cast<long>(families.individuals.size()));
  EXPECT_EQ(taken.message,
            "LNACLE.TREE: the family store was made from LNACLE.DB1 and "
            "LNACLE.DB2 (" +
                std::to_string(taken.individuals) + " individuals, " +
                std::to_string(taken.families) +
                " families); they are its chart view");
  EXPECT_EQ(read_file(kIndividualsFileName), sample.individuals);
  EXPECT_EQ(read_file(kPlaceFileName), sample.places);
  EXPECT_FALSE(chart_files_without_store());

  Store store(kStoreFileName);
  EXPECT_EQ(chart_view_state(store), ViewState::kCurrent);
  // Every record stands for its individual's person: the records of one
  // individual (further marriages) for one, those of two for two.
  std::set<RecordId> people;
  for (std::size_t r = 1; r <= db.people.size(); ++r) {
    const RecordId person = person_of_view_record(store, static_cast<int>(r));
    ASSERT_NE(person, 0) << "record " << r;
    const int individual = families.individual_of[r];
    const int first = families.individuals[static_cast<std::size_t>(individual)]
                          .first_record;
    EXPECT_EQ(person, person_of_view_record(store, first));
    people.insert(person);
  }
  EXPECT_EQ(people.size(), families.individuals.size());
  // The people as the records give them: names, dates and places.
  struct Case {
    int record;
    std::string name, birth, death;
  } cases[] = {
      {156, "Hesketh, Josiah", "5 JUL 1927", ""},
      {106, "Nettlefold, Josiah", "12 JAN 1865", "6 MAY 1936"},
  };
  for (const Case& c : cases) {
    const std::optional<StorePerson> p =
        read_store_person(store, person_of_view_record(store, c.record));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->birth, c.birth);
    EXPECT_EQ(p->death, c.death);
  }
  // The view rebuilt from the store around the same people holds them all.
  const ChartView view = chart_view_around(store, person_of_view_record(store, 1));
  EXPECT_EQ(view.built.person_records.size(), db.people.size());

  // Once there, the store is not made again.
  EXPECT_FALSE(take_chart_files_into_store().made);
}

TEST(TakeChartFilesIntoStore, MakesNothingWithoutChartFiles) {
  TempFolder folder;
  EXPECT_FALSE(take_chart_files_into_store().made);
  write_file(kIndividualsFileName, "");
  write_file(kPlaceFileName, "");
  EXPECT_FALSE(take_chart_files_into_store().made);
  EXPECT_FALSE(std::filesystem::exists(kStoreFileName));
}

}  // namespace
}  // namespace lin
