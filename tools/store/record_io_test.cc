// Records written to the store and read back: every kind of record and
// structure equal as written, in order, with unknown lines kept whole;
// deleting a record with what points at it; links, the link graph and the
// lookups by identifier and name.
#include "store/record_io.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "store/link_graph.h"
#include "store/name_lookup.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/small_store.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct RecordIoTest : testing::Test {
  TempFolder folder;
  Store store{kStoreFileName};

  StoreRecord written(StoreRecord r) {
    Transaction tx(store);
    write_record(tx, r);
    tx.commit();
    return r;
  }
};

// A person using every structure the store models and some it does not.
StoreRecord rich_person(RecordId source, RecordId note, RecordId media) {
  StoreRecord r;
  r.kind = RecordKind::kPerson;
  r.xref = "I7";
  r.sex = "F";
  Name name;
  name.sid = 1;
  name.position = 0;
  name.value = "Łucja Maria /Zielińska/ Jr.";
  name.given = "Łucja Maria";
  name.surname = "Zielińska";
  name.surname_prefix = "von";
  name.name_prefix = "Dr.";
  name.suffix = "Jr.";
  name.nickname = "Lu";
  name.type = "birth";
  name.folded = "zielinska, lucja maria";
  r.names.push_back(name);
  Name romanised;
  romanised.sid = 2;
  romanised.parent = 1;
  romanised.position = 1;
  romanised.tag = "ROMN";
  romanised.value = "Lucja /Zielinska/";
  romanised.type = "romaji";
  r.names.push_back(romanised);
  Name married = name;
  married.sid = 3;
  married.position = 5;  // after the events: order is kept
  married.type = "married";
  married.value = "Łucja /Kowalska/";
  r.names.push_back(married);

  Event birth = test_event(4, 1, "BIRT", "BEF 12 MAR 1890", "Kraków, Poland");
  birth.age = "0y";
  birth.address = "ul. Floriańska 3\nKraków";
  r.events.push_back(birth);
  Event custom;
  custom.sid = 5;
  custom.position = 2;
  custom.tag = "EVEN";
  custom.type = "Emigration";
  custom.date = "FROM 1910 TO 1912";
  custom.year_from = 1910;
  custom.year_to = 1912;
  custom.place = "Hamburg";
  r.events.push_back(custom);
  Event death;
  death.sid = 6;
  death.position = 3;
  death.tag = "DEAT";
  death.value = "Y";
  death.date = "INT 1950 (after the war)";
  death.cause = "Pneumonia";
  r.events.push_back(death);
  Event occupation;
  occupation.sid = 7;
  occupation.position = 4;
  occupation.tag = "OCCU";
  occupation.value = "Seamstress";
  occupation.date = "@#DJULIAN@ 1 FEB 1699/00";
  r.events.push_back(occupation);

  Citation on_birth;
  on_birth.sid = 8;
  on_birth.parent = 4;
  on_birth.position = 0;
  on_birth.source = source;
  on_birth.page = "p. 12";
  on_birth.quality = 2;
  r.citations.push_back(on_birth);
  Citation inline_source;
  inline_source.sid = 9;
  inline_source.parent = 1;
  inline_source.position = 0;
  inline_source.text = "Told by her daughter";
  r.citations.push_back(inline_source);

  NoteLink shared;
  shared.sid = 10;
  shared.position = 6;
  shared.note = note;
  r.notes.push_back(shared);
  NoteLink on_citation;
  on_citation.sid = 11;
  on_citation.parent = 8;
  on_citation.position = 1;
  on_citation.text = "Faded ink;\nread with care.";
  r.notes.push_back(on_citation);

  MediaLink photo;
  photo.sid = 12;
  photo.position = 7;
  photo.media = media;
  r.media.push_back(photo);
  MediaLink scan;
  scan.sid = 13;
  scan.parent = 5;
  scan.position = 0;
  scan.file = "scans/ship list.jpg";
  scan.format = "jpeg";
  scan.title = "Ship's list";
  r.media.push_back(scan);

  Extra uid;
  uid.sid = 14;
  uid.position = 8;
  uid.lines = {{0, "_UID", "", "A1B2C3"}};
  r.extras.push_back(uid);
  Extra map;
  map.sid = 15;
  map.parent = 4;
  map.under = "PLAC";
  map.lines = {
      {0, "MAP", "", ""}, {1, "LATI", "", "N50.06"}, {1, "LONG", "", "E19.94"}};
  r.extras.push_back(map);
  Extra custom_tag;
  custom_tag.sid = 16;
  custom_tag.position = 9;
  custom_tag.lines = {{0, "_MILT", "", "Served"},
                      {1, "DATE", "", "1914"},
                      {1, "ASSO", "I2", ""},
                      {2, "RELA", "", "Comrade"}};
  r.extras.push_back(custom_tag);
  return r;
}

TEST_F(RecordIoTest, EveryKindOfRecordReadsBackAsWritten) {
  StoreRecord repository;
  repository.kind = RecordKind::kRepository;
  repository.name = "Archiwum Narodowe";
  repository.address = "ul. Sienna 16\nKraków";
  repository = written(repository);
  StoreRecord source;
  source.kind = RecordKind::kSource;
  source.title = "Księga urodzeń";
  source.author = "Parafia Mariacka";
  source.publication = "1890";
  source.abbreviation = "KU";
  source.text = "Born to Jan and Anna.";
  RepositoryLink kept_at;
  kept_at.sid = 1;
  kept_at.repository = repository.id;
  kept_at.call_number = "29/123";
  source.repositories.push_back(kept_at);
  source = written(source);
  StoreRecord note;
  note.kind = RecordKind::kNote;
  note.value = "A shared note\nover two lines.";
  note = written(note);
  StoreRecord media;
  media.kind = RecordKind::kMedia;
  media.file = "photos/lucja.png";
  media.format = "png";
  media.title = "Łucja, 1920";
  media = written(media);
  StoreRecord submitter;
  submitter.kind = RecordKind::kSubmitter;
  submitter.name = "Eva Berg";
  submitter = written(submitter);
  StoreRecord header;
  header.kind = RecordKind::kHeader;
  Extra head_lines;
  head_lines.sid = 1;
  head_lines.lines = {{0, "SOUR", "", "Other program"}, {1, "VERS", "", "5.1"}};
  header.extras.push_back(head_lines);
  header = written(header);
  StoreRecord other;
  other.kind = RecordKind::kOther;
  other.tag = "_PLAC";
  other.value = "Kraków";
  other = written(other);
  StoreRecord person = written(rich_person(source.id, note.id, media.id));

  for (const StoreRecord* r : {&repository, &source, &note, &media, &submitter,
                               &header, &other, &person}) {
    SCOPED_TRACE(r->xref);
    std::optional<StoreRecord> back = read_record(store, r->id);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *r);
  }
  // Identifiers: as given, or new ones by kind; the header has none.
  EXPECT_EQ(person.xref, "I7");
  EXPECT_EQ(source.xref, "S1");
  EXPECT_EQ(repository.xref, "R1");
  EXPECT_EQ(note.xref, "N1");
  EXPECT_EQ(media.xref, "O1");
  EXPECT_EQ(submitter.xref, "U1");
  EXPECT_EQ(other.xref, "X1");
  EXPECT_EQ(header.xref, "");
  EXPECT_EQ(find_identifier(store, "I7"), person.id);
  EXPECT_EQ(find_identifier(store, "I8"), 0);

  // The brief read holds the record's own fields, names and events.
  std::optional<StoreRecord> brief = read_brief_record(store, person.id);
  ASSERT_TRUE(brief);
  EXPECT_EQ(brief->names, person.names);
  EXPECT_EQ(brief->events, person.events);
  EXPECT_TRUE(brief->citations.empty() && brief->extras.empty());

  // The scan of every record gives the same records, in order.
  RecordScan scan(store);
  StoreRecord r;
  std::vector<RecordId> order;
  while (scan.next(r)) {
    EXPECT_EQ(r, *read_record(store, r.id));
    order.push_back(r.id);
  }
  EXPECT_EQ(order, (std::vector<RecordId>{repository.id, source.id, note.id,
                                          media.id, submitter.id, header.id,
                                          other.id, person.id}));
}

TEST_F(RecordIoTest, NewIdentifiersPassOverThoseTaken) {
  Transaction tx(store);
  add_test_person(tx, {.xref = "I41", .given = "A", .surname = "A"});
  add_test_person(tx, {.xref = "I7x", .given = "B", .surname = "B"});
  RecordId next = add_test_person(tx, {.given = "C", .surname = "C"});
  RecordId after = add_test_person(tx, {.given = "D", .surname = "D"});
  EXPECT_EQ(read_record(store, next)->xref, "I42");
  EXPECT_EQ(read_record(store, after)->xref, "I43");
  StoreRecord taken;
  taken.xref = "I41";
  EXPECT_THROW(write_record(tx, taken), StoreError);
}

TEST_F(RecordIoTest, RefusesBadStructuresAndWritesNothingOfThem) {
  struct Case {
    const char* what;
    void (*spoil)(StoreRecord&);
  };
  const Case cases[] = {
      {"a sid used twice", [](StoreRecord& r) { r.events[0].sid = 1; }},
      {"a sid of 0", [](StoreRecord& r) { r.names[0].sid = 0; }},
      {"a parent that is not there",
       [](StoreRecord& r) { r.events[0].parent = 77; }},
      {"an extra without lines",
       [](StoreRecord& r) { r.extras.push_back({.sid = 9}); }},
  };
  SmallStore s;
  {
    Transaction tx(store);
    s = make_small_store(tx);
    tx.commit();
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreRecord before = *read_record(store, s.tom);
    StoreRecord r = before;
    c.spoil(r);
    Transaction tx(store);
    try {
      write_record(tx, r);
      ADD_FAILURE() << "written";
    } catch (const StoreError& e) {
      EXPECT_EQ(e.fault(), StoreFault::kInvalid);
    }
    EXPECT_EQ(*read_record(store, s.tom), before);
  }
}

TEST_F(RecordIoTest, AWriteOverAChangedOrDeletedRecordIsRefused) {
  SmallStore s;
  {
    Transaction tx(store);
    s = make_small_store(tx);
    tx.commit();
  }
  StoreRecord mine = *read_record(store, s.tom);
  StoreRecord theirs = mine;
  theirs.sex = "U";
  {
    Transaction tx(store);
    write_record(tx, theirs);
    tx.commit();
  }
  mine.names[0].value = "Thomas /Ash/";
  Transaction tx(store);
  try {
    write_record(tx, mine);
    ADD_FAILURE() << "written over another program's change";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.fault(), StoreFault::kStale);
  }
  delete_record(tx, s.tom);
  try {
    write_record(tx, theirs);
    ADD_FAILURE() << "a deleted record written";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.fault(), StoreFault::kStale);
  }
}

TEST_F(RecordIoTest, LinksKeepBothLinesAndTheirOrder) {
  SmallStore s;
  {
    Transaction tx(store);
    s = make_small_store(tx);
    tx.commit();
  }
  std::vector<Link> links = links_of(store, s.ash_family);
  ASSERT_EQ(links.size(), 4u);
  EXPECT_EQ(links[0].person, s.john);
  EXPECT_EQ(links[0].role, LinkRole::kHusband);
  EXPECT_EQ(links[1].person, s.mary);
  EXPECT_EQ(links[2].person, s.tom);
  EXPECT_EQ(links[3].person, s.ann);
  // Ann's own lines: the family she was born in, then the one she made.
  std::vector<Link> ann = links_of(store, s.ann);
  ASSERT_EQ(ann.size(), 2u);
  EXPECT_EQ(ann[0].family, s.ash_family);
  EXPECT_EQ(ann[1].family, s.berg_family);
  EXPECT_LT(ann[0].person_position, ann[1].person_position);
  EXPECT_NE(ann[0].person_sid, ann[1].person_sid);

  // A change of pedigree and order; what hangs under a link's line stays
  // with it and goes with it.
  Transaction tx(store);
  Link tom = links[2];
  tom.pedigree = "adopted";
  tom.family_position = links[3].family_position + 1;
  change_link(tx, tom);
  StoreRecord family = *read_record(store, s.ash_family);
  Extra frel;
  frel.sid = next_sid(family);
  frel.parent = tom.family_sid;
  frel.lines = {{0, "_FREL", "", "Adopted"}};
  family.extras.push_back(frel);
  write_record(tx, family);
  tx.commit();

  LinkGraph g = read_link_graph(store);
  auto members = members_of(g, s.ash_family);
  ASSERT_EQ(members.size(), 4u);
  EXPECT_EQ(members[2].person, s.ann);
  EXPECT_EQ(members[3].person, s.tom);
  EXPECT_EQ(g.pedigrees[members[3].pedigree], "adopted");
  EXPECT_EQ(g.pedigrees[members[2].pedigree], "");
  auto ann_families = families_of(g, s.ann);
  ASSERT_EQ(ann_families.size(), 2u);
  EXPECT_EQ(ann_families[0].family, s.ash_family);
  EXPECT_EQ(ann_families[0].role, LinkRole::kChild);
  EXPECT_EQ(ann_families[1].family, s.berg_family);
  EXPECT_EQ(ann_families[1].role, LinkRole::kWife);
  EXPECT_EQ(g.sex[s.ann], 'F');
  EXPECT_EQ(g.kind[s.berg_family], static_cast<int>(RecordKind::kFamily));
  EXPECT_TRUE(members_of(g, 999).empty());

  Transaction removal(store);
  remove_link(removal, tom.id);
  removal.commit();
  family = *read_record(store, s.ash_family);
  EXPECT_TRUE(family.extras.empty());
  EXPECT_EQ(family.links.size(), 3u);
}

TEST_F(RecordIoTest, ALinkReadsBackWithTheLinesItWasStatedBy) {
  // A file may give a link on one side only: a CHIL without the child's
  // FAMC, a FAMS without the family's HUSB.
  SmallStore s;
  Transaction tx(store);
  s = make_small_store(tx);
  struct Case {
    bool in_family, in_person;
  };
  for (const Case c : {Case{true, false}, Case{false, true}, Case{true, true}}) {
    Link link{.family = s.berg_family, .person = s.tom,
              .role = LinkRole::kChild};
    link.in_family = c.in_family;
    link.in_person = c.in_person;
    add_link(tx, link);
    const std::vector<Link> tom = links_of(store, s.tom);
    const Link& read = tom.back();
    EXPECT_EQ(read.in_family, c.in_family);
    EXPECT_EQ(read.in_person, c.in_person);
    const StoreRecord family = *read_record(store, s.berg_family);
    EXPECT_EQ(family.links.back().in_family, c.in_family);
    EXPECT_EQ(family.links.back().in_person, c.in_person);
  }
}

TEST_F(RecordIoTest, DeletingARecordTakesWhatPointsAtIt) {
  SmallStore s;
  {
    Transaction tx(store);
    s = make_small_store(tx);
    StoreRecord eva = *read_record(store, s.eva);
    Extra asso;
    asso.sid = next_sid(eva);
    asso.position = next_position(eva, 0);
    asso.lines = {{0, "ASSO", "I1", ""}, {1, "RELA", "", "Godfather"}};
    eva.extras.push_back(asso);
    Extra note;
    note.sid = asso.sid + 1;
    note.position = asso.position + 1;
    note.lines = {{0, "_WITNESSES", "", ""},
                  {1, "_WIT", "I1", ""},
                  {2, "_ROLE", "", "Witness"},
                  {1, "_WIT", "I2", ""}};
    eva.extras.push_back(note);
    write_record(tx, eva);
    tx.commit();
  }
  const std::int64_t eva_revision = read_record(store, s.eva)->revision;
  Transaction tx(store);
  delete_record(tx, s.john);
  delete_record(tx, s.source);
  delete_record(tx, s.note);
  tx.commit();

  EXPECT_FALSE(read_record(store, s.john));
  StoreRecord eva = *read_record(store, s.eva);
  ASSERT_EQ(eva.extras.size(), 1u);
  EXPECT_EQ(eva.extras[0].lines,
            (std::vector<ExtraLine>{{0, "_WITNESSES", "", ""},
                                    {1, "_WIT", "I2", ""}}));
  EXPECT_GT(eva.revision, eva_revision);
  EXPECT_TRUE(read_record(store, s.mary)->notes.empty());
  std::vector<Link> family = links_of(store, s.ash_family);
  ASSERT_EQ(family.size(), 3u);
  EXPECT_EQ(family[0].person, s.mary);

  Transaction again(store);
  EXPECT_THROW(delete_record(again, s.john), StoreError);
}

TEST_F(RecordIoTest, ALinkNumberedOnAnotherLinesNumberIsRefused) {
  // A writer that numbers the lines itself (an import) and gives a
  // family's line a sid it gave another: the family would have two lines
  // under one number, the second's notes hanging on the first.
  Transaction tx(store);
  SmallStore s = make_small_store(tx);
  Link first = links_of_family(store, s.ash_family)[0];
  Link twin{.family = s.ash_family,
            .person = s.eva,
            .role = LinkRole::kChild,
            .family_sid = first.family_sid,
            .family_position = 9,
            .person_sid = 50,
            .person_position = 50};
  try {
    add_link(tx, twin);
    ADD_FAILURE() << "added";
  } catch (const StoreError& e) {
    EXPECT_EQ(e.fault(), StoreFault::kInvalid);
  }
  EXPECT_EQ(twin.id, 0);
  EXPECT_EQ(links_of_family(store, s.ash_family).size(), 4u);
}

TEST_F(RecordIoTest, FindsNamesByTheirFoldedForm) {
  Transaction tx(store);
  make_small_store(tx);
  tx.commit();
  auto values = [](const std::vector<NameHit>& hits) {
    std::vector<std::string> v;
    for (const NameHit& h : hits) v.push_back(h.value);
    return v;
  };
  EXPECT_EQ(values(find_names_starting(store, "ash, ", 10)),
            (std::vector<std::string>{"Ann /Ash/", "John /Ash/", "Tom /Ash/"}));
  EXPECT_EQ(values(find_names_starting(store, "ash, ", 2)).size(), 2u);
  EXPECT_EQ(
      values(find_names_holding(store, "r", 10)),
      (std::vector<std::string>{"Mary /Hill/", "Carl /Berg/", "Eva /Berg/"}));
  EXPECT_TRUE(find_names_starting(store, "zz", 10).empty());
}

}  // namespace
}  // namespace lin
