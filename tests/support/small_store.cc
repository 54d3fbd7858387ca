#include "support/small_store.h"

#include <cstdlib>

#include "dates/date_vocabulary.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"

namespace lin {

namespace {

Name test_name(int sid, const std::string& given, const std::string& surname) {
  Name n;
  n.sid = sid;
  n.position = 0;
  n.value = given + " /" + surname + "/";
  n.given = given;
  n.surname = surname;
  n.folded = fold_for_test(surname + ", " + given);
  return n;
}

}  // namespace

std::string fold_for_test(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

Event test_event(int sid, int position, std::string tag, std::string date,
                 std::string place) {
  Event e;
  e.sid = sid;
  e.position = position;
  e.tag = std::move(tag);
  e.place = std::move(place);
  if (!date.empty()) {
    // "D MON YYYY", "MON YYYY" or "YYYY".
    int day = 0, month = 0, year = 0;
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < date.size()) {
      std::size_t blank = date.find(' ', at);
      if (blank == std::string::npos) blank = date.size();
      words.push_back(date.substr(at, blank - at));
      at = blank + 1;
    }
    year = std::atoi(words.back().c_str());
    if (words.size() >= 2)
      month = gregorian_month_number(words[words.size() - 2]);
    if (words.size() >= 3) day = std::atoi(words[0].c_str());
    e.date_key = std::int64_t{year} * 10000 + month * 100 + day;
    e.year_from = e.year_to = year;
  }
  e.date = std::move(date);
  return e;
}

RecordId add_test_person(Transaction& tx, const TestPerson& p) {
  StoreRecord r;
  r.kind = RecordKind::kPerson;
  r.xref = p.xref;
  r.sex = p.sex;
  r.names.push_back(test_name(1, p.given, p.surname));
  int sid = 2;
  if (!p.birth_date.empty() || !p.birth_place.empty()) {
    r.events.push_back(
        test_event(sid, sid - 1, "BIRT", p.birth_date, p.birth_place));
    ++sid;
  }
  if (!p.death_date.empty() || !p.death_place.empty()) {
    r.events.push_back(
        test_event(sid, sid - 1, "DEAT", p.death_date, p.death_place));
  }
  write_record(tx, r);
  return r.id;
}

RecordId add_test_family(Transaction& tx, const TestFamily& f) {
  StoreRecord r;
  r.kind = RecordKind::kFamily;
  r.xref = f.xref;
  if (!f.marriage_date.empty() || !f.marriage_place.empty()) {
    // After the partners' and children's lines, which come first.
    r.events.push_back(
        test_event(1, 1000, "MARR", f.marriage_date, f.marriage_place));
  }
  write_record(tx, r);
  int position = 0;
  auto member = [&](RecordId person, LinkRole role) {
    if (person == 0) return;
    Link link;
    link.family = r.id;
    link.person = person;
    link.role = role;
    link.family_position = position++;
    add_link(tx, link);
  };
  member(f.husband, LinkRole::kHusband);
  member(f.wife, LinkRole::kWife);
  for (RecordId child : f.children) member(child, LinkRole::kChild);
  return r.id;
}

SmallStore make_small_store(Transaction& tx) {
  SmallStore s;
  StoreRecord source;
  source.kind = RecordKind::kSource;
  source.xref = "S1";
  source.title = "Parish register of Leeds";
  write_record(tx, source);
  s.source = source.id;
  StoreRecord note;
  note.kind = RecordKind::kNote;
  note.xref = "N1";
  note.value = "Kept the family bible.\nIt is lost now.";
  write_record(tx, note);
  s.note = note.id;

  s.john = add_test_person(tx, {.xref = "I1",
                                .given = "John",
                                .surname = "Ash",
                                .sex = "M",
                                .birth_date = "12 MAR 1860",
                                .birth_place = "Leeds",
                                .death_date = "1931"});
  s.mary = add_test_person(tx, {.xref = "I2",
                                .given = "Mary",
                                .surname = "Hill",
                                .sex = "F",
                                .birth_date = "1862"});
  s.tom = add_test_person(tx, {.xref = "I3",
                               .given = "Tom",
                               .surname = "Ash",
                               .sex = "M",
                               .birth_date = "1890"});
  s.ann = add_test_person(tx, {.xref = "I4",
                               .given = "Ann",
                               .surname = "Ash",
                               .sex = "F",
                               .birth_date = "1892"});
  s.carl = add_test_person(tx, {.xref = "I5",
                                .given = "Carl",
                                .surname = "Berg",
                                .sex = "M",
                                .birth_date = "1890"});
  s.eva = add_test_person(tx, {.xref = "I6",
                               .given = "Eva",
                               .surname = "Berg",
                               .sex = "F",
                               .birth_date = "1920"});
  s.ash_family = add_test_family(tx, {.xref = "F1",
                                      .husband = s.john,
                                      .wife = s.mary,
                                      .children = {s.tom, s.ann},
                                      .marriage_date = "1885"});
  s.berg_family = add_test_family(tx, {.xref = "F2",
                                       .husband = s.carl,
                                       .wife = s.ann,
                                       .children = {s.eva},
                                       .marriage_date = "1915"});

  // The citation on John's birth and the note on Mary.
  StoreRecord john = *read_record(tx.store(), s.john);
  Citation c;
  c.sid = next_sid(john);
  c.parent = john.events[0].sid;
  c.source = s.source;
  c.page = "folio 12";
  c.quality = 3;
  john.citations.push_back(c);
  write_record(tx, john);
  StoreRecord mary = *read_record(tx.store(), s.mary);
  NoteLink n;
  n.sid = next_sid(mary);
  n.position = next_position(mary, 0);
  n.note = s.note;
  mary.notes.push_back(n);
  write_record(tx, mary);
  return s;
}

void add_every_kind(Transaction& tx) {
  auto write = [&tx](StoreRecord r) {
    write_record(tx, r);
    return r.id;
  };
  StoreRecord repository{.kind = RecordKind::kRepository, .xref = "R1"};
  repository.name = "Archiwum";
  repository.address = "ul. Sienna 16\nKraków";
  const RecordId archive = write(repository);
  StoreRecord source{.kind = RecordKind::kSource, .xref = "S1"};
  source.title = "Księga urodzeń";
  source.author = "Parafia";
  source.publication = "1890";
  source.abbreviation = "KU";
  source.text = "Born to Jan.";
  source.repositories.push_back(
      {.sid = 1, .repository = archive, .call_number = "29/123"});
  const RecordId register_book = write(source);
  const RecordId note =
      write({.kind = RecordKind::kNote, .xref = "N1", .value = "Shared\nnote"});
  StoreRecord media{.kind = RecordKind::kMedia, .xref = "O1"};
  media.file = "photos/zofia.png";
  media.format = "png";
  media.title = "Zofia";
  const RecordId photo = write(media);
  StoreRecord submitter{.kind = RecordKind::kSubmitter, .xref = "U1"};
  submitter.name = "Eva Berg";
  write(submitter);
  StoreRecord header{.kind = RecordKind::kHeader};
  header.extras.push_back(
      {.sid = 1,
       .lines = {{0, "SOUR", "", "Other program"}, {1, "VERS", "", "5.1"}}});
  write(header);
  write({.kind = RecordKind::kOther,
         .tag = "_PLAC",
         .xref = "X1",
         .value = "Kraków"});

  StoreRecord zofia{.kind = RecordKind::kPerson, .xref = "I1", .sex = "F"};
  zofia.names.push_back(test_name(1, "Zofia", "Nowak"));
  Name variant = test_name(2, "Sofia", "Novak");
  variant.parent = 1;
  variant.tag = "ROMN";
  variant.type = "romaji";
  zofia.names.push_back(variant);
  Event birth = test_event(3, 1, "BIRT", "12 MAR 1890", "Kraków, Polska");
  birth.date = "BEF 12 MAR 1890";
  birth.age = "0y";
  birth.address = "ul. Floriańska 3\nKraków";
  zofia.events.push_back(birth);
  Event emigration;
  emigration.sid = 4;
  emigration.position = 2;
  emigration.tag = "EVEN";
  emigration.type = "Emigration";
  emigration.date = "FROM 1910 TO 1912";
  emigration.year_from = 1910;
  emigration.year_to = 1912;
  emigration.cause = "Work";
  zofia.events.push_back(emigration);
  zofia.citations.push_back({.sid = 5,
                             .parent = 3,
                             .source = register_book,
                             .page = "p. 12",
                             .quality = 2});
  zofia.citations.push_back(
      {.sid = 6, .parent = 1, .text = "Told by her daughter"});
  zofia.notes.push_back({.sid = 7, .position = 6, .note = note});
  zofia.notes.push_back(
      {.sid = 8, .parent = 5, .position = 1, .text = "Faded ink"});
  zofia.media.push_back({.sid = 9, .position = 7, .media = photo});
  zofia.media.push_back({.sid = 10,
                         .parent = 4,
                         .file = "scans/ship list.jpg",
                         .format = "jpeg",
                         .title = "Ship's list"});
  zofia.extras.push_back(
      {.sid = 11, .position = 8, .lines = {{0, "_UID", "", "A1B2C3"}}});
  zofia.extras.push_back({.sid = 12,
                          .parent = 3,
                          .under = "PLAC",
                          .lines = {{0, "MAP", "", ""},
                                    {1, "LATI", "", "N50.06"},
                                    {1, "LONG", "", "E19.94"}}});
  zofia.extras.push_back({.sid = 13,
                          .position = 9,
                          .lines = {{0, "_MILT", "", "Served"},
                                    {1, "ASSO", "I2", ""},
                                    {2, "RELA", "", "Comrade"}}});
  const RecordId wife = write(zofia);
  const RecordId husband = add_test_person(
      tx, {.xref = "I2", .given = "Jan", .surname = "Nowak", .sex = "M"});
  const RecordId son = add_test_person(
      tx, {.xref = "I3", .given = "Piotr", .surname = "Nowak", .sex = "M"});
  const RecordId family =
      add_test_family(tx, {.xref = "F1", .husband = husband, .wife = wife});
  Link child{.family = family,
             .person = son,
             .role = LinkRole::kChild,
             .pedigree = "adopted"};
  add_link(tx, child);
  StoreRecord with_note = *read_record(tx.store(), family);
  with_note.notes.push_back({.sid = next_sid(with_note),
                             .parent = child.family_sid,
                             .text = "Taken in, 1921"});
  write_record(tx, with_note);
}

void generate_store_tree(Transaction& tx, int people) {
  static constexpr const char* kSurnames[] = {
      "Ash",   "Berg",  "Carter", "Dale", "Evans", "Fisher", "Grant", "Hale",
      "Irwin", "Jones", "Keller", "Lowe", "Moss",  "Nash",   "Owen",  "Price"};
  static constexpr const char* kGiven[] = {"John", "Mary", "Tom",  "Ann",
                                           "Carl", "Eva",  "Ruth", "Paul",
                                           "Jane", "Hugh", "Rose", "Mark"};
  static constexpr const char* kPlaces[] = {
      "Leeds, Yorkshire, England", "Bergen, Hordaland, Norway",
      "Kraków, Małopolskie, Poland", "Lyon, Rhône, France",
      "Boston, Suffolk, Massachusetts, USA"};
  // Identifiers numbered above the store's records, so that a tree can be
  // added to a store that holds some already.
  Statement& most = tx.store().statement("SELECT max(id) FROM record");
  const long base = most.step() ? static_cast<long>(most.integer(0)) : 0;
  most.reset();
  std::vector<RecordId> sources;
  for (int i = 0; i < 8; ++i) {
    StoreRecord s;
    s.kind = RecordKind::kSource;
    s.title = std::string("Register of ") + kPlaces[i % 5];
    s.author = "Parish clerk";
    s.xref = "S" + std::to_string(base + i + 1);
    write_record(tx, s);
    sources.push_back(s.id);
  }
  // Deterministic choices from the person's number.
  auto pick = [](int n, int salt, int count) {
    unsigned x = static_cast<unsigned>(n) * 2654435761u + salt * 40503u;
    x ^= x >> 15;
    return static_cast<int>(x % static_cast<unsigned>(count));
  };
  std::vector<RecordId> generation;
  std::vector<int> years;
  std::vector<int> link_count;  // by record id
  int families = 0;
  int made = 0;
  auto person = [&](int year, const char* surname, char sex) {
    StoreRecord r;
    r.kind = RecordKind::kPerson;
    r.xref = "I" + std::to_string(base + made + 1);
    r.sex = std::string(1, sex);
    const char* given = kGiven[pick(made, 1, 12)];
    r.names.push_back(test_name(1, given, surname));
    std::string date = std::to_string(1 + pick(made, 2, 28)) + " " +
                       std::string(kMonths[pick(made, 3, 12)].code) + " " +
                       std::to_string(year);
    r.events.push_back(
        test_event(2, 1, "BIRT", date, kPlaces[pick(made, 4, 5)]));
    Citation c;
    c.sid = 3;
    c.parent = 2;
    c.source = sources[static_cast<std::size_t>(pick(made, 5, 8))];
    c.page = "entry " + std::to_string(made);
    r.citations.push_back(c);
    int sid = 4;
    if (pick(made, 6, 10) < 8) {
      r.events.push_back(test_event(
          sid++, 2, "DEAT", std::to_string(year + 40 + pick(made, 7, 45)),
          kPlaces[pick(made, 8, 5)]));
    }
    Event occupation;
    occupation.sid = sid++;
    occupation.position = 3;
    occupation.tag = "OCCU";
    occupation.value = "Farmer";
    r.events.push_back(occupation);
    if (made % 10 == 0) {
      NoteLink n;
      n.sid = sid++;
      n.position = 4;
      n.text = "Remembered as a fine singer.\nMoved twice.";
      r.notes.push_back(n);
    }
    write_record(tx, r);
    ++made;
    return r.id;
  };
  while (made < people) {
    std::vector<RecordId> next;
    std::vector<int> next_years;
    if (generation.size() < 2) {
      for (int i = 0; i < 2 && made < people; ++i) {
        generation.push_back(
            person(1700, kSurnames[pick(made, 9, 16)], i % 2 == 0 ? 'M' : 'F'));
        years.push_back(1700);
      }
    }
    // Partners from the two halves of a generation: seldom siblings.
    const std::size_t half = generation.size() / 2;
    for (std::size_t k = 0; k < half && made < people; ++k) {
      const std::size_t i = k, j = k + half;
      StoreRecord f;
      f.kind = RecordKind::kFamily;
      f.xref = "F" + std::to_string(base + ++families);
      const int year = years[i] + 25;
      f.events.push_back(test_event(1, 1000, "MARR", std::to_string(year),
                                    kPlaces[pick(made, 10, 5)]));
      write_record(tx, f);
      // Numbered here, as an import numbers them: no query per link.
      int family_sid = 2;
      auto member = [&](RecordId p, LinkRole role) {
        if (link_count.size() <= static_cast<std::size_t>(p)) {
          link_count.resize(static_cast<std::size_t>(p) * 2 + 16, 0);
        }
        int& count = link_count[static_cast<std::size_t>(p)];
        Link link;
        link.family = f.id;
        link.person = p;
        link.role = role;
        link.family_sid = family_sid;
        link.family_position = family_sid - 2;
        ++family_sid;
        link.person_sid = 100 + count;
        link.person_position = 100 + count;
        ++count;
        add_link(tx, link);
      };
      member(generation[i], LinkRole::kHusband);
      member(generation[j], LinkRole::kWife);
      const int children = 2 + pick(made, 11, 3);
      const char* surname = kSurnames[pick(made, 12, 16)];
      for (int c = 0; c < children && made < people; ++c) {
        RecordId child = person(year + 2 + 2 * c, surname,
                                pick(made, 13, 2) == 0 ? 'M' : 'F');
        member(child, LinkRole::kChild);
        next.push_back(child);
        next_years.push_back(year + 2 + 2 * c);
      }
    }
    if (next.size() < 2) {
      next.clear();
      next_years.clear();
    }
    generation = std::move(next);
    years = std::move(next_years);
  }
}

}  // namespace lin
