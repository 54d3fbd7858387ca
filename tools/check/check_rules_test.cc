#include "check/check_rules.h"

#include <gtest/gtest.h>

#include <map>

#include "text/folded_name.h"
#include "check/save_check.h"
#include "check/store_facts.h"
#include "dates/date_vocabulary.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

// A date as a store's writer leaves it: as written, with its years and key.
// Members initialised so that GCC sees every field of an aggregate set.
struct Date {
  std::string text{};
  std::optional<int> from{}, to{};
  std::optional<std::int64_t> key{};
};

// "12 MAR 1890", "MAR 1890" or "1890".
Date on(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t blank = text.find(' ', at);
    if (blank == std::string::npos) blank = text.size();
    words.push_back(text.substr(at, blank - at));
    at = blank + 1;
  }
  const int year = std::stoi(words.back());
  const int month =
      words.size() >= 2 ? gregorian_month_number(words[words.size() - 2]) : 0;
  const int day = words.size() == 3 ? std::stoi(words[0]) : 0;
  return {text, year, year, std::int64_t{year} * 10000 + month * 100 + day};
}
Date about(int year) {
  return {"ABT " + std::to_string(year), year, year,
          std::int64_t{year} * 10000};
}
Date before(int year) {
  return {"BEF " + std::to_string(year), std::nullopt, year, std::nullopt};
}
Date after(int year) {
  return {"AFT " + std::to_string(year), year, std::nullopt, std::nullopt};
}
Date between(int from, int to) {
  return {"BET " + std::to_string(from) + " AND " + std::to_string(to), from,
          to, std::int64_t{from} * 10000};
}

struct Person {
  std::string xref{};
  std::string name{};  // "Surname, Given"
  std::string sex{};
  Date birth{}, death{}, christening{}, burial{};
};

struct Child {
  std::string xref{};
  std::string pedigree{};
};

struct Family {
  std::string xref{};
  std::string husband{}, wife{};  // "" for none
  std::vector<Child> children{};
  Date marriage{};
};

Event event(int sid, const char* tag, const Date& d) {
  Event e;
  e.sid = sid;
  e.position = sid;
  e.tag = tag;
  e.date = d.text;
  e.year_from = d.from;
  e.year_to = d.to;
  e.date_key = d.key;
  return e;
}

// Writes PEOPLE and FAMILIES into STORE as a writer of the store would,
// names folded without case and accents.
void write_family(Store& store, const std::vector<Person>& people,
                  const std::vector<Family>& families) {
  Transaction tx(store);
  std::map<std::string, RecordId> ids;
  for (const Person& p : people) {
    StoreRecord r;
    r.kind = RecordKind::kPerson;
    r.xref = p.xref;
    r.sex = p.sex;
    Name n;
    n.sid = 1;
    const std::size_t comma = p.name.find(", ");
    n.surname = p.name.substr(0, comma);
    n.given = comma == std::string::npos ? "" : p.name.substr(comma + 2);
    n.value = n.given + " /" + n.surname + "/";
    n.folded = folded_name(p.name);
    r.names.push_back(n);
    int sid = 2;
    for (auto [tag, date] : {std::pair{"BIRT", &p.birth},
                             {"CHR", &p.christening},
                             {"DEAT", &p.death},
                             {"BURI", &p.burial}}) {
      if (!date->text.empty()) r.events.push_back(event(sid++, tag, *date));
    }
    write_record(tx, r);
    ids[p.xref] = r.id;
  }
  for (const Family& f : families) {
    StoreRecord r;
    r.kind = RecordKind::kFamily;
    r.xref = f.xref;
    if (!f.marriage.text.empty())
      r.events.push_back(event(1, "MARR", f.marriage));
    write_record(tx, r);
    ids[f.xref] = r.id;
    auto member = [&](const std::string& xref, LinkRole role,
                      const std::string& pedigree) {
      Link link;
      link.family = r.id;
      link.person = ids.at(xref);
      link.role = role;
      link.pedigree = pedigree;
      add_link(tx, link);
    };
    if (!f.husband.empty()) member(f.husband, LinkRole::kHusband, "");
    if (!f.wife.empty()) member(f.wife, LinkRole::kWife, "");
    for (const Child& c : f.children)
      member(c.xref, LinkRole::kChild, c.pedigree);
  }
  tx.commit();
}

std::vector<std::string> lines_of(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings) lines.push_back(finding_line(f));
  return lines;
}

struct Case {
  const char* what = "";
  std::vector<Person> people{};
  std::vector<Family> families{};
  std::vector<std::string> found{};
};

// John Ash (I1) and Mary Hill (I2) with their son Tom (I3).
Case parents(const char* what, Date father, Date mother, Date son,
             std::vector<std::string> found) {
  return {what,
          {{"I1", "Ash, John", "M", father},
           {"I2", "Hill, Mary", "F", mother},
           {"I3", "Ash, Tom", "M", son}},
          {{"F1", "I1", "I2", {{"I3"}}}},
          std::move(found)};
}

// John Ash (I1) and Mary Hill (I2), married.
Case couple(const char* what, Person john, Person mary, Date married,
            std::vector<std::string> found) {
  john.xref = "I1";
  john.name = "Ash, John";
  john.sex = "M";
  mary.xref = "I2";
  mary.name = "Hill, Mary";
  mary.sex = "F";
  return {
      what, {john, mary}, {{"F1", "I1", "I2", {}, married}}, std::move(found)};
}

// John Ash (I1) alone.
Case life(const char* what, Person john, std::vector<std::string> found) {
  john.xref = "I1";
  john.name = "Ash, John";
  john.sex = "M";
  return {what, {john}, {}, std::move(found)};
}

// Children of John Ash (I1), I3 and on, in the order of their births given.
Case children(const char* what, std::vector<Date> births,
              std::vector<std::string> found) {
  static const char* const kNames[] = {"Ash, Tom", "Ash, Ann", "Ash, Eve",
                                       "Ash, Kit"};
  Case c{what,
         {{"I1", "Ash, John", "M", on("1850")}},
         {{"F1", "I1", ""}},
         std::move(found)};
  for (std::size_t i = 0; i < births.size(); ++i) {
    const std::string xref = "I" + std::to_string(i + 3);
    c.people.push_back({xref, kNames[i], "", births[i]});
    c.families[0].children.push_back({xref});
  }
  return c;
}

// Two people of one name.
Case namesakes(const char* what, Person a, Person b,
               std::vector<std::string> found) {
  a.xref = "I1";
  b.xref = "I2";
  return {what, {a, b}, {}, std::move(found)};
}

const std::vector<Case>& rule_cases() {
  static const std::vector<Case> cases = {
      parents("a father born after his son", on("1895"), on("1860"), on("1890"),
              {"parent born after the child: Ash, John (I1, born 1895); Ash, "
               "Tom (I3, born 1890)"}),
      parents("a father 12 years to the day older", on("12 MAR 1860"),
              on("1860"), on("12 MAR 1872"), {}),
      parents("a father a day short of 12 years older", on("12 MAR 1860"),
              on("1850"), on("11 MAR 1872"),
              {"father less than 12 years older than the child: Ash, John (I1, "
               "born 12 MAR 1860); Ash, Tom (I3, born 11 MAR 1872)"}),
      parents("a father born 12 years earlier, who may be 12 years older",
              on("1860"), on("1850"), on("1872"), {}),
      parents("a father born 11 years earlier", on("1860"), on("1850"),
              on("1871"),
              {"father less than 12 years older than the child: Ash, John (I1, "
               "born 1860); Ash, Tom (I3, born 1871)"}),
      parents("a father born in years that may be 12 before",
              between(1850, 1865), on("1850"), on("1872"), {}),
      parents("a father born in years all less than 12 before",
              between(1861, 1865), on("1850"), on("1872"),
              {"father less than 12 years older than the child: Ash, John (I1, "
               "born BET 1861 AND 1865); Ash, Tom (I3, born 1872)"}),
      parents("a mother 10 years to the day older", on("1850"),
              on("5 MAY 1870"), on("5 MAY 1880"), {}),
      parents("a mother a day short of 10 years older", on("1850"),
              on("5 MAY 1870"), on("4 MAY 1880"),
              {"mother less than 10 years older than the child: Hill, Mary "
               "(I2, born 5 MAY 1870); Ash, Tom (I3, born 4 MAY 1880)"}),
      parents("a mother 60 years to the day at the birth", on("1800"),
              on("1 JAN 1800"), on("1 JAN 1860"), {}),
      parents("a mother 60 years and a day at the birth", on("1800"),
              on("1 JAN 1800"), on("2 JAN 1860"),
              {"mother over 60 at the birth: Hill, Mary (I2, born 1 JAN 1800); "
               "Ash, Tom (I3, born 2 JAN 1860)"}),
      parents("a mother born 60 years earlier, who may be 60", on("1800"),
              on("1800"), on("1860"), {}),
      parents("a mother born 61 years earlier", on("1800"), on("1800"),
              on("1861"),
              {"mother over 60 at the birth: Hill, Mary (I2, born 1800); Ash, "
               "Tom (I3, born 1861)"}),
      parents("a mother born about 61 years earlier", on("1800"), about(1800),
              on("1861"), {}),
      parents("a mother born about 71 years earlier", on("1800"), about(1790),
              on("1861"),
              {"mother over 60 at the birth: Hill, Mary (I2, born ABT 1790); "
               "Ash, Tom (I3, born 1861)"}),
      parents("a mother born after a year 61 years earlier", on("1800"),
              after(1800), on("1861"), {}),
      parents("a mother born before a year 61 years earlier", on("1800"),
              before(1800), on("1861"),
              {"mother over 60 at the birth: Hill, Mary (I2, born BEF 1800); "
               "Ash, Tom (I3, born 1861)"}),
      {"a son known from his christening, before his father's birth",
       {{"I1", "Ash, John", "M", on("1895")},
        {"I3", "Ash, Tom", "M", {}, {}, on("1890")}},
       {{"F1", "I1", "", {{"I3"}}}},
       {"parent born after the child: Ash, John (I1, born 1895); Ash, Tom (I3, "
        "christened 1890)"}},
      {"a son christened 70 years after his mother's birth, born when?",
       {{"I2", "Hill, Mary", "F", on("1800")},
        {"I3", "Ash, Tom", "M", {}, {}, on("1870")}},
       {{"F1", "", "I2", {{"I3"}}}},
       {}},
      {"an adopted son, 70 years younger",
       {{"I2", "Hill, Mary", "F", on("1800")},
        {"I3", "Ash, Tom", "M", on("1870")}},
       {{"F1", "", "I2", {{"I3", "adopted"}}}},
       {}},
      {"a son by birth, 70 years younger",
       {{"I2", "Hill, Mary", "F", on("1800")},
        {"I3", "Ash, Tom", "M", on("1870")}},
       {{"F1", "", "I2", {{"I3", "birth"}}}},
       {"mother over 60 at the birth: Hill, Mary (I2, born 1800); Ash, Tom "
        "(I3, born 1870)"}},
      {"a wife of no recorded sex counts as the mother",
       {{"I2", "Hill, Mary", "", on("1800")},
        {"I3", "Ash, Tom", "M", on("1870")}},
       {{"F1", "", "I2", {{"I3"}}}},
       {"mother over 60 at the birth: Hill, Mary (I2, born 1800); Ash, Tom "
        "(I3, born 1870)"}},

      life("a birth after the death",
           {.birth = on("1890"), .death = on("1880")},
           {"born after the death: Ash, John (I1, born 1890, died 1880)"}),
      life("a death on the day of the birth",
           {.birth = on("12 MAR 1890"), .death = on("12 MAR 1890")}, {}),
      life("a death in the month of the birth year",
           {.birth = on("1890"), .death = on("MAR 1890")}, {}),
      life("a birth before a year after the death",
           {.birth = before(1890), .death = on("1880")}, {}),
      life("a birth after a burial",
           {.birth = on("1890"), .burial = on("1880")},
           {"born after the death: Ash, John (I1, born 1890, buried 1880)"}),
      life("a life of 120 years to the day",
           {.birth = on("1 JAN 1800"), .death = on("1 JAN 1920")}, {}),
      life("a life of 120 years and a day",
           {.birth = on("1 JAN 1800"), .death = on("2 JAN 1920")},
           {"lived over 120 years: Ash, John (I1, born 1 JAN 1800, died 2 JAN "
            "1920)"}),
      life("a death 120 years after the birth year",
           {.birth = on("1800"), .death = on("1920")}, {}),
      life("a death 121 years after the birth year",
           {.birth = on("1800"), .death = on("1921")},
           {"lived over 120 years: Ash, John (I1, born 1800, died 1921)"}),
      life(
          "a death 121 years after the christening",
          {.death = on("1921"), .christening = on("1800")},
          {"lived over 120 years: Ash, John (I1, christened 1800, died 1921)"}),
      life("a death 125 years after about the birth",
           {.birth = about(1800), .death = on("1925")}, {}),

      couple("a marriage after the husband's death", {.death = on("1880")}, {},
             on("1885"),
             {"married after the partner's death: Ash, John (I1, died 1880, "
              "married 1885); Hill, Mary (I2)"}),
      couple("a marriage in the year of the death", {.death = on("1885")}, {},
             on("1885"), {}),
      couple("a marriage about five years after the death",
             {.death = on("1880")}, {}, about(1885), {}),
      couple(
          "a marriage in the wife's 11th year", {}, {.birth = on("1880")},
          on("1891"),
          {"married before the age of 12: Hill, Mary (I2, born 1880, married "
           "1891); Ash, John (I1)"}),
      couple("a marriage 12 years after the wife's birth year", {},
             {.birth = on("1880")}, on("1892"), {}),
      couple("a marriage on the wife's 12th birthday", {},
             {.birth = on("5 MAY 1880")}, on("5 MAY 1892"), {}),
      couple("a marriage the day before the wife's 12th birthday", {},
             {.birth = on("5 MAY 1880")}, on("4 MAY 1892"),
             {"married before the age of 12: Hill, Mary (I2, born 5 MAY 1880, "
              "married 4 MAY 1892); Ash, John (I1)"}),

      {"a father and son each the other's father",
       {{"I1", "Ash, John", "M"}, {"I2", "Ash, Tom", "M"}},
       {{"F1", "I1", "", {{"I2"}}}, {"F2", "I2", "", {{"I1"}}}},
       {"their own ancestor, through a parent: Ash, John (I1); Ash, Tom (I2)",
        "their own ancestor, through a parent: Ash, Tom (I2); Ash, John (I1)"}},
      {"a man his own father",
       {{"I1", "Ash, John", "M"}},
       {{"F1", "I1", "", {{"I1"}}}},
       {"their own ancestor, through a parent: Ash, John (I1); Ash, John "
        "(I1)"}},
      {"three generations in a ring",
       {{"I1", "Ash, Ann", "F"},
        {"I2", "Ash, Bea", "F"},
        {"I3", "Ash, Cy", "M"}},
       {{"F1", "", "I2", {{"I1"}}},
        {"F2", "I3", "", {{"I2"}}},
        {"F3", "", "I1", {{"I3"}}}},
       {"their own ancestor, through a parent: Ash, Ann (I1); Ash, Bea (I2)",
        "their own ancestor, through a parent: Ash, Bea (I2); Ash, Cy (I3)",
        "their own ancestor, through a parent: Ash, Cy (I3); Ash, Ann (I1)"}},
      {"first cousins who married: a line that meets, no loop",
       {{"I1", "Ash, John", "M"},
        {"I2", "Hill, Mary", "F"},
        {"I3", "Ash, Tom", "M"},
        {"I4", "Ash, Ann", "F"},
        {"I5", "Ash, Hugh", "M"},
        {"I6", "Berg, Eva", "F"},
        {"I7", "Ash, Kit", "F"}},
       {{"F1", "I1", "I2", {{"I3"}, {"I4"}}},
        {"F2", "I3", "", {{"I5"}}},
        {"F3", "", "I4", {{"I6"}}},
        {"F4", "I5", "I6", {{"I7"}}}},
       {}},

      children("a child listed before a younger one", {on("1895"), on("1890")},
               {"children out of birth order: Ash, Tom (I3, born 1895); Ash, "
                "Ann (I4, born 1890)"}),
      children("twins", {on("1890"), on("1890")}, {}),
      children("a child born about five years later, listed first",
               {about(1895), on("1890")}, {}),
      children("the last child the eldest",
               {on("1900"), about(1895), on("1890")},
               {"children out of birth order: Ash, Tom (I3, born 1900); Ash, "
                "Eve (I5, born 1890)"}),
      children("a child of no known birth between",
               {on("1895"), Date{}, on("1890")},
               {"children out of birth order: Ash, Tom (I3, born 1895); Ash, "
                "Eve (I5, born 1890)"}),

      namesakes(
          "one name in two spellings, born in one year",
          {"", "Müller, Anna", "F", on("1860")},
          {"", "MULLER, anna", "F", on("12 MAR 1860")},
          {"same name and birth year: MULLER, anna (I2, born 12 MAR 1860); "
           "Müller, Anna (I1, born 1860)"}),
      namesakes("one name, a man and one of no recorded sex",
                {"", "Ash, John", "M", on("1860")},
                {"", "Ash, John", "", on("1860")},
                {"same name and birth year: Ash, John (I1, born 1860); Ash, "
                 "John (I2, born 1860)"}),
      namesakes("one name, born a year apart",
                {"", "Ash, John", "M", on("1860")},
                {"", "Ash, John", "M", on("1861")}, {}),
      namesakes("one name, both born about one year",
                {"", "Ash, John", "M", about(1860)},
                {"", "Ash, John", "M", about(1860)}, {}),
      namesakes("one name, a man and a woman", {"", "Ash, Jo", "M", on("1860")},
                {"", "Ash, Jo", "F", on("1860")}, {}),
      namesakes("one name, one known from the christening",
                {"", "Ash, John", "M", on("1860")},
                {"", "Ash, John", "M", {}, {}, on("1860")}, {}),
  };
  return cases;
}

TEST(CheckFacts, EachRuleOnAFamilyThatBreaksItAndOneThatDoesNot) {
  TempFolder folder;
  int n = 0;
  for (const Case& c : rule_cases()) {
    SCOPED_TRACE(c.what);
    Store store("case" + std::to_string(++n) + ".TREE", {.durable = false});
    write_family(store, c.people, c.families);
    EXPECT_EQ(lines_of(check_facts(read_store_facts(store))), c.found);
  }
}

// The check of one person or family, as a save asks it, finds what the
// whole check finds about them, reading only their part of the family.
TEST(CheckPerson, FindsWhatTheWholeCheckFindsAboutThePerson) {
  TempFolder folder;
  int n = 0;
  for (const Case& c : rule_cases()) {
    SCOPED_TRACE(c.what);
    Store store("case" + std::to_string(++n) + ".TREE", {.durable = false});
    write_family(store, c.people, c.families);
    const std::vector<Finding> all = check_facts(read_store_facts(store));
    auto about = [&](const std::vector<std::string>& xrefs) {
      std::vector<Finding> kept;
      for (const Finding& f : all) {
        for (const std::string& x : xrefs) {
          if (names_person(f, x) &&
              (f.rule != CheckRule::kOwnAncestor || f.first.identifier == x)) {
            kept.push_back(f);
            break;
          }
        }
      }
      return lines_of(kept);
    };
    for (const Person& p : c.people) {
      SCOPED_TRACE(p.xref);
      EXPECT_EQ(lines_of(check_person(store, find_identifier(store, p.xref))),
                about({p.xref}));
    }
    for (const Family& f : c.families) {
      SCOPED_TRACE(f.xref);
      std::vector<std::string> members{f.husband, f.wife};
      for (const Child& child : f.children) members.push_back(child.xref);
      EXPECT_EQ(lines_of(check_family(store, find_identifier(store, f.xref))),
                about(members));
    }
  }
}

TEST(CheckPerson, ASaveIsAskedAboutWhatItBringsIn) {
  TempFolder folder;
  Store store("LNACLE.TREE", {.durable = false});
  write_family(store,
               {{"I1", "Ash, John", "M", on("1860"), on("1930")},
                {"I2", "Hill, Mary", "F", on("1862")},
                {"I3", "Ash, Tom", "M", on("1890")},
                {"I4", "Ash, Tom", "M", on("1890")}},
               {{"F1", "I1", "I2", {{"I3"}}, on("1885")}});
  const RecordId john = find_identifier(store, "I1");
  const RecordId tom = find_identifier(store, "I3");
  // Tom's namesake is there before the save, and is not asked about again.
  const std::vector<Finding> before = check_person(store, tom);
  EXPECT_EQ(lines_of(before),
            std::vector<std::string>{"same name and birth year: Ash, Tom (I3, "
                                     "born 1890); Ash, Tom (I4, born 1890)"});
  {
    // John's birth moved after his son's, not yet committed.
    Transaction tx(store);
    StoreRecord r = *read_record(store, john);
    r.events[0].date = "1895";
    r.events[0].year_from = r.events[0].year_to = 1895;
    r.events[0].date_key = 18950000;
    write_record(tx, r);
    EXPECT_EQ(lines_of(findings_added(before, check_person(store, tom))),
              std::vector<std::string>{
                  "parent born after the child: Ash, John (I1, born 1895); "
                  "Ash, Tom (I3, born 1890)"});
  }
  // Rolled back: nothing new.
  EXPECT_TRUE(findings_added(before, check_person(store, tom)).empty());
  EXPECT_TRUE(check_person(store, find_identifier(store, "F1")).empty());
  EXPECT_TRUE(check_person(store, 9999).empty());
}

}  // namespace
}  // namespace lin
