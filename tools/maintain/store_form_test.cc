// The individual's form over the family store: the name's parts and the
// places in any script, kept as typed in the store, the record's form in
// the chart files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/keys.h"
#include "console/utf8.h"
#include "maintain/form_person.h"
#include "maintain/person_events.h"
#include "maintain/screen_test_fixture.h"
#include "maintain/store_view_fixture.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_error.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "support/small_store.h"

namespace lin {
namespace {

constexpr int kGivenRow = 8;
constexpr int kBirthPlaceRow = 14;
constexpr int kChartsRow = 22;

// The Hesketh family of the screens' fixture, with its store: the three
// records stand for I1, I2 and I3.
struct PersonFormOverStoreTest : ScreenTest {
  RecordId josiah = 0, mary = 0, anne = 0;

  void SetUp() override {
    Store store(store_path(""));
    {
      Transaction tx(store);
      josiah = add_test_person(tx, {.xref = "I1",
                                    .given = "Josiah",
                                    .surname = "Hesketh",
                                    .sex = "M",
                                    .birth_date = "12 MAR 1850",
                                    .birth_place = "Lancaster, Lancashire"});
      mary = add_test_person(
          tx, {.xref = "I2", .given = "Mary", .surname = "Pye", .sex = "F"});
      anne = add_test_person(tx, {.xref = "I3",
                                  .given = "Anne",
                                  .surname = "Hesketh",
                                  .sex = "F",
                                  .birth_place = "Preston"});
      add_test_family(tx, {.xref = "F1",
                           .husband = josiah,
                           .wife = mary,
                           .children = {anne},
                           .marriage_date = "1877"});
      tx.commit();
    }
    // The view written from the store, as every save over it expects.
    write_view_from_store(josiah);
    for (const char* name : {"LNACLE.DB1", "LNACLE.DB2"}) {
      files[name] = read_file(name);
    }
  }

  // Text in any script, one key for each character.
  void type_text(const std::string& text) {
    for (std::size_t pos = 0; pos < text.size();) {
      const std::size_t n = utf8_character_length(text.substr(pos));
      script.push_back(text.substr(pos, n == 0 ? 1 : n));
      pos += n == 0 ? 1 : n;
    }
  }
  // The open field's text replaced by TEXT, then Enter.
  void replace_with(const std::string& text) {
    keys({kEnd});
    for (int i = 0; i < 40; ++i) keys({kBackspace});
    type_text(text);
    keys({kEnter});
  }
  // Anne chosen for CHANGE.
  void choose_anne() {
    field("Anne");
    keys({kSpace});
  }
  std::string shown(int r) const { return row_shown(state->screen, r); }

  StoreRecord stored(RecordId id) {
    Store store(store_path(""));
    return *read_record(store, id);
  }
  // The record that stands for ID in the chart files.
  PersonFields record_of(RecordId id) {
    Store store(store_path(""));
    const std::vector<int> records = view_records_of(store, id);
    EXPECT_EQ(records.size(), 1u);
    return person(records.empty() ? 1 : records[0]);
  }
};

TEST_F(PersonFormOverStoreTest,
       ChangeShowsTheNamesPartsAndTheRecordFormBeneath) {
  choose_anne();
  EXPECT_FALSE(change());
  EXPECT_EQ(row(7), padded("  Record:          003 (I3)"));
  EXPECT_EQ(row(kGivenRow), padded("  Given names:     Anne"));
  EXPECT_EQ(row(kGivenRow + 1), padded("  Surname:         Hesketh"));
  EXPECT_EQ(row(kGivenRow + 2), padded("  Prefix:"));
  EXPECT_EQ(row(kGivenRow + 3), padded("  Suffix:"));
  EXPECT_EQ(row(kBirthPlaceRow), padded("  Birth place:     Preston"));
  EXPECT_TRUE(row(17).starts_with("  Father:          Hesketh, Josiah    "));
  EXPECT_EQ(row(kChartsRow), padded("  In the charts:   Anne"));
  EXPECT_EQ(row(kChartsRow + 1), padded("  Name:            Hesketh, Anne"));
  EXPECT_EQ(row(25), padded(" [\x18] - Up  [\x19] - Down  [Enter] - Next  "
                            "[F3] - Events  [F2] - Save  [Esc] - Quit"));
  EXPECT_EQ(cursor_row(), kGivenRow);

  // A place longer than the record's 20 characters: the cut is named.
  keys({kDown, kDown, kDown, kDown, kDown, kDown});
  keys({kEnd, kBackspace, kBackspace, kBackspace, kBackspace, kBackspace,
        kBackspace, kBackspace});
  type_text("Kraków, Małopolska, Polska");
  EXPECT_FALSE(change());
  EXPECT_EQ(cursor_row(), kBirthPlaceRow);
  EXPECT_EQ(
      shown(kBirthPlaceRow),
      "  Birth place:     Kraków, Małopolska, Polska" + std::string(35, ' '));
  // Shown once the field is left, by the view's rule for places.
  keys({kEnter, kUp});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(kChartsRow),
            padded("  In the charts:   Krak\xA2w, Malopolska  shortened"));
}

TEST_F(PersonFormOverStoreTest,
       NamesInAnyScriptAreKeptAsTypedAndRomanisedForTheCharts) {
  struct Case {
    const char* what;
    const char* given;
    const char* surname;
    const char* place;
    const char* record_name;
    const char* record_place;
  };
  const Case cases[] = {
      {"Polish", "Łucja", "Zieliński", "Kraków, Małopolska, Polska",
       "Zielinski, Lucja", "Krak\xA2w, Malopolska"},
      {"German, kept by the code page", "Anna", "Müller", "Köln",
       "M\x81ller, Anna", "K\x94ln"},
      {"Han, romanised", "小明", "王", "北京", "Wang, Xiao Ming", "Bei Jing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* end : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::remove(store_path("") + end);
    }
    SetUp();
    script.clear();
    choose_anne();
    replace_with(c.given);
    replace_with(c.surname);
    keys({kDown, kDown, kDown, kDown});
    replace_with(c.place);
    keys({kF2, "Y", kEsc});
    EXPECT_TRUE(change()) << screen_dump(state->screen);
    const StoreRecord r = stored(anne);
    ASSERT_FALSE(r.names.empty());
    EXPECT_EQ(r.names[0].given, c.given);
    EXPECT_EQ(r.names[0].surname, c.surname);
    EXPECT_EQ(r.names[0].value, std::string(c.given) + " /" + c.surname + "/");
    ASSERT_FALSE(r.events.empty());
    EXPECT_EQ(r.events[0].tag, "BIRT");
    EXPECT_EQ(r.events[0].place, c.place);
    const PersonFields record = record_of(anne);
    EXPECT_EQ(record.name, fit26(c.record_name));
    EXPECT_EQ(read_family().places.at(record.birth_place - 1),
              std::string(c.record_place) +
                  std::string(20 - std::string(c.record_place).size(), ' '));
  }
}

TEST_F(PersonFormOverStoreTest,
       AddPutsTheNewIndividualInTheStoreAndTheRecordMap) {
  type_text("Łucja");
  keys({kEnter});
  replace_with("Zielińska");
  keys({kEnter, kEnter, "f", kEnter});
  field("1.2.1901");
  keys({kF2, "Y", kEsc});
  EXPECT_TRUE(add());
  Store store(store_path(""));
  const RecordId id = find_identifier(store, "I4");
  ASSERT_NE(id, 0);
  const StoreRecord r = stored(id);
  EXPECT_EQ(r.names[0].given, "Łucja");
  EXPECT_EQ(r.sex, "F");
  EXPECT_EQ(r.events.at(0).date, "1 FEB 1901");
  EXPECT_EQ(record_of(id).name, fit26("Zielinska, Lucja"));
  // The others' records still stand for them, wherever they now are.
  EXPECT_EQ(record_of(anne).name, fit26("Hesketh, Anne"));
  EXPECT_EQ(record_of(josiah).name, fit26("Hesketh, Josiah"));
}

TEST_F(PersonFormOverStoreTest,
       F3OpensTheIndividualsEventsAndComesBackToTheForm) {
  choose_anne();
  keys({kF3});
  EXPECT_FALSE(change());
  EXPECT_EQ(row(3).substr(0, 30), "EVENTS  of Anne Hesketh (I3)  ");
  keys({"a"});
  field("burial");
  keys({kEnter});
  field("1930");
  keys({kEnter, kEnter, "y", kEsc});
  // Back on the form, the name changed and saved after the event's save.
  replace_with("Ann");
  keys({kF2, "Y", kEsc});
  EXPECT_TRUE(change());
  const StoreRecord r = stored(anne);
  EXPECT_EQ(r.names[0].given, "Ann");
  ASSERT_EQ(r.events.size(), 2u);
  EXPECT_EQ(r.events[1].tag, "BURI");
}

TEST_F(PersonFormOverStoreTest, ASaveOverAPersonChangedElsewhereWritesNothing) {
  Store store(store_path(""));
  const FormPerson seen = read_form_person(store, anne);
  {
    StoreRecord r = *read_record(store, anne);
    r.sex = "M";
    Transaction tx(store);
    write_record(tx, r);
    tx.commit();
  }
  FormPersonInput input;
  input.given = "Other";
  try {
    Transaction tx(store);
    write_form_person(tx, seen, input);
    tx.commit();
    ADD_FAILURE() << "written over";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.fault(), StoreFault::kStale);
  }
  EXPECT_EQ(read_form_person(store, anne).given, "Anne");
}

}  // namespace
}  // namespace lin
