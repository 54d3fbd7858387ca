// The chart view built from the family store: the view of a store made by
// an import is that import's view byte for byte (files of every shape, the
// sample family's export, files over the record limit, any root); the view
// around two roots of one store, with its record map and stamp; a stale
// view rebuilt and a view changed by another program kept.
#include "view/chart_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/database_files.h"
#include "family/family_database.h"
#include "gedcom/export_test_support.h"
#include "gedcom/gedcom_export.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/import.h"
#include "sample/sample_source.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_meta.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "store/view_stamp.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

std::string text_of(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string header(const std::string& body) {
  return "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n" + body + "0 TRLR\n";
}

std::string sample_family_export() {
  TempFolder folder;
  SampleDatabase sample =
      build_sample_database(text_of(LINEACLE_SAMPLE_SOURCE), "sample");
  write_file("LNACLE.DB1", sample.individuals);
  write_file("LNACLE.DB2", sample.places);
  return export_gedcom(read_family(), GedcomVersion::k551).text;
}

std::string joined(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += r;
  return all;
}

TEST(ChartViewAround, AStoreMadeByAnImportGivesThatImportsViewByteForByte) {
  struct Case {
    const char* what;
    std::string gedcom;
    std::string root;  // "" for the import's own choice
  } cases[] = {
      {"the example file", text_of(LINEACLE_GEDCOM_SAMPLE), ""},
      {"the sample family's export", sample_family_export(), ""},
      {"the sample family's export around another root",
       sample_family_export(), "I40"},
      {"a generated family's export",
       export_gedcom(generated_database(7), GedcomVersion::k551).text, ""},
      {"a generated family's export in 7.0",
       export_gedcom(generated_database(11), GedcomVersion::k70).text, ""},
      {"a ladder of 1,201 people", header(ladder_gedcom(400)), ""},
      {"the ladder around one end", header(ladder_gedcom(400)), "A-1"},
      {"ten generations of ancestors with married siblings",
       header(ancestry_gedcom(10, 1)), "P1"},
      {"variants, pieces, stand-ins, pedigrees and a FAMS-only family",
       header("0 @I1@ INDI\n1 NAME Jan /Kowalski/\n2 GIVN Jan\n2 ROMN Yan "
              "/Kovalsky/\n1 SEX m\n1 CHR\n2 DATE 3 MAR 1801\n2 PLAC "
              "Krakow\n1 BIRT\n2 PLAC Nowhere\n1 FAMS @F9@\n"
              "0 @I2@ INDI\n1 NAME Ewa /Nowak/\n1 SEX F\n1 BURI\n2 DATE "
              "1870\n1 FAMS @F9@\n1 FAMS @F1@\n"
              "0 @I3@ INDI\n1 NAME Piotr\n1 FAMC @F1@\n2 PEDI adopted\n"
              "1 FAMC @F9@\n0 @I4@ INDI\n1 NAME Adam /Nowak/\n1 DEAT\n"
              "0 @F1@ FAM\n1 WIFE @I2@\n1 HUSB @I4@\n1 MARR\n2 PLAC Lodz\n"
              "1 MARR\n2 DATE 1830\n1 CHIL @I3@\n"),
       ""},
      // Written by this program, so a family without a marriage is only a
      // child's parents: the header is found though it has an identifier.
      {"a header with an identifier",
       "0 @H1@ HEAD\n1 SOUR LINEACLE\n2 VERS 9.0\n1 CHAR UTF-8\n"
       "0 @I1@ INDI\n1 NAME Jan /Lis/\n1 SEX M\n1 FAMS @F1@\n"
       "0 @I2@ INDI\n1 NAME Ewa /Lis/\n1 SEX F\n1 FAMS @F1@\n"
       "0 @I3@ INDI\n1 NAME Ola /Lis/\n1 FAMC @F1@\n"
       "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n0 TRLR\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    write_file("in.ged", c.gedcom);
    ImportOptions options;
    options.gedcom_path = "in.ged";
    options.root = c.root;
    ImportResult result = import_gedcom(options);
    ASSERT_EQ(result.outcome, ImportOutcome::kImported) << result.message;
    const std::string individuals = read_file(kIndividualsFileName);
    const std::string places = read_file(kPlaceFileName);

    Store store(kStoreFileName);
    const StoreModel model = read_store_model(store);
    const std::optional<std::string> root = read_meta(store, kViewRootKey);
    ASSERT_TRUE(root);
    const int index = default_view_root(model, *root);
    ASSERT_GE(index, 0);
    const ChartView view = chart_view_of(model, index);
    EXPECT_EQ(joined(view.built.person_records), individuals);
    EXPECT_EQ(joined(view.built.place_records), places);
    EXPECT_EQ(view.root_xref, *root);
    EXPECT_EQ(read_meta(store, kViewStampKey),
              view_fingerprint(individuals, places));
    // Read by need, as lineacle-view reads it.
    const ChartView around =
        chart_view_around(store, find_identifier(store, *root));
    EXPECT_EQ(joined(around.built.person_records), individuals);
    EXPECT_EQ(joined(around.built.place_records), places);
    EXPECT_EQ(around.record_people, view.record_people);
  }
}

TEST(RebuildChartView, MovesTheViewToAnotherRootWithItsMapAndStamp) {
  TempFolder folder;
  write_file("in.ged", header(ladder_gedcom(400)));
  ImportOptions options;
  options.gedcom_path = "in.ged";
  ASSERT_EQ(import_gedcom(options).outcome, ImportOutcome::kImported);
  const std::string first_view = read_file(kIndividualsFileName);

  Store store(kStoreFileName);
  for (const char* root : {"A-1", "W399", "A-1"}) {
    SCOPED_TRACE(root);
    const RecordId id = find_identifier(store, root);
    ASSERT_NE(id, 0);
    const ChartView view = rebuild_chart_view(store, id);
    EXPECT_EQ(view.root_xref, root);
    EXPECT_EQ(read_meta(store, kViewRootKey), root);
    const std::string individuals = read_file(kIndividualsFileName);
    EXPECT_EQ(individuals, joined(view.built.person_records));
    EXPECT_EQ(read_meta(store, kViewStampKey),
              view_fingerprint(individuals, read_file(kPlaceFileName)));
    EXPECT_TRUE(database_faults(split_records(individuals)).empty());
    EXPECT_EQ(view.selection.records, 999);
    // The map says who each record is; the root is among them.
    EXPECT_FALSE(view_records_of(store, id).empty());
    for (int record : {1, 500, 999}) {
      const RecordId person = person_of_view_record(store, record);
      ASSERT_NE(person, 0);
      EXPECT_EQ(person, view.record_people[static_cast<std::size_t>(record - 1)]);
    }
    EXPECT_EQ(chart_view_state(store), ViewState::kCurrent);
    EXPECT_FALSE(std::filesystem::exists(kViewPendingFileName));
  }
  // Around the far end the view holds other people than around the near.
  rebuild_chart_view(store, find_identifier(store, "W399"));
  EXPECT_NE(read_file(kIndividualsFileName), first_view);
  EXPECT_EQ(view_records_of(store, find_identifier(store, "A-1")),
            std::vector<int>{});
}

TEST(SettleChartView, RebuildsAStaleViewAndKeepsOneChangedElsewhere) {
  TempFolder folder;
  {
    Store store(kStoreFileName);
    Transaction tx(store);
    make_small_store(tx);
    tx.commit();
  }
  Store store(kStoreFileName);
  EXPECT_EQ(chart_view_state(store), ViewState::kNoView);
  EXPECT_EQ(settle_chart_view(store).message, "");  // never written: left
  rebuild_chart_view(store, find_identifier(store, "I3"));
  const std::string individuals = read_file(kIndividualsFileName);
  const std::string places = read_file(kPlaceFileName);
  ASSERT_EQ(individuals.size(), 6u * 82u);

  // A view written by the store whose transaction never committed: the
  // pending stamp names it.
  std::string changed = individuals;
  changed[0] = 'X';
  write_file(kIndividualsFileName, changed);
  write_file(kViewPendingFileName, view_fingerprint(changed, places) + "\n");
  EXPECT_EQ(chart_view_state(store), ViewState::kStale);
  SettledView settled = settle_chart_view(store);
  EXPECT_EQ(settled.state, ViewState::kStale);
  EXPECT_NE(settled.message.find("rebuilt from the family store around I3"),
            std::string::npos)
      << settled.message;
  EXPECT_EQ(read_file(kIndividualsFileName), individuals);
  EXPECT_FALSE(std::filesystem::exists(kViewPendingFileName));

  // The same change made by another program: kept, with what to do. A
  // pending stamp of some other view does not make it the store's.
  for (bool other_pending : {false, true}) {
    write_file(kIndividualsFileName, changed);
    if (other_pending) write_file(kViewPendingFileName, "0123456789abcdef\n");
    settled = settle_chart_view(store);
    EXPECT_EQ(settled.state, ViewState::kChangedElsewhere);
    EXPECT_EQ(settled.message, changed_view_message());
    EXPECT_EQ(read_file(kIndividualsFileName), changed);
  }
  // Gone altogether: made again.
  std::filesystem::remove(kIndividualsFileName);
  std::filesystem::remove(kPlaceFileName);
  settled = settle_chart_view(store);
  EXPECT_NE(settled.message.find("were missing"), std::string::npos);
  EXPECT_EQ(read_file(kIndividualsFileName), individuals);
}

}  // namespace
}  // namespace lin
