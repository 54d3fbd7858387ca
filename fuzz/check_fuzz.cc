// libFuzzer target for the check of the data. The input's first byte picks
// the source: even, the rest is LNACLE.DB1 of a folder without a store, read
// as lineacle-check reads it; odd, the rest describes a family of up to 64
// people and families directly (names, sexes, dated events with any years,
// keys and qualifiers, partners and children, loops and all), as a store
// could hold it. Any crash, sanitizer report, finding that names nobody,
// unsorted or changing list, or control byte in a line is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "check/chart_files_facts.h"
#include "check/check_rules.h"
#include "family/family_database.h"
#include "fuzz_work_folder.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "check_fuzz: %s\n", what);
    std::abort();
  }
}

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::uint8_t next() {
    if (size == 0) return 0;
    --size;
    return *data++;
  }
  int number() { return static_cast<std::int16_t>(next() | next() << 8); }
};

lin::FactEvent event(Bytes& in) {
  static const char* const kTags[] = {"BIRT", "CHR",  "BAPM", "DEAT",
                                      "BURI", "CREM", "MARR"};
  static const char* const kWords[] = {"",
                                       "ABT ",
                                       "CAL ",
                                       "EST ",
                                       "BEF ",
                                       "AFT ",
                                       "TO ",
                                       "FROM ",
                                       "BET ",
                                       "@#DJULIAN@ ABT ",
                                       "@#DHEBREW@ ",
                                       "INT ",
                                       "@#D",
                                       "(",
                                       "abt ",
                                       "FROM 1 TO "};
  lin::FactEvent e;
  const std::uint8_t shape = in.next();
  e.tag = kTags[shape % 7];
  e.date = std::string(kWords[(shape >> 3) % 16]) + std::to_string(in.number());
  const std::uint8_t parts = in.next();
  // Years near each other mostly, so that rules meet their limits.
  const int base = 1800 + in.number() % 300;
  if (parts & 1) e.year_from = base + static_cast<std::int8_t>(in.next()) / 8;
  if (parts & 2) e.year_to = base + static_cast<std::int8_t>(in.next()) / 8;
  if (parts & 4) {
    e.date_key =
        std::int64_t{base} * 10000 + in.next() % 14 * 100 + in.next() % 33;
  }
  if (parts & 8) e.date_key = std::int64_t{in.number()} * 1000003;
  if (parts & 16) e.year_from = in.number() * 65536;
  return e;
}

lin::FamilyFacts described_family(Bytes& in) {
  static const char* const kNames[] = {
      "Ash, John", "ASH, john",  "Müller, Anna",     "Muller, Anna",
      "",          "Ash\x1b[2J", "Zieliński, Łucja", "\xff\xfe"};
  lin::FamilyFacts facts;
  const int people = 1 + in.next() % 64;
  for (int i = 0; i < people; ++i) {
    lin::FactPerson& p = facts.people.emplace_back();
    p.identifier = "I" + std::to_string(i + 1);
    const std::uint8_t shape = in.next();
    p.name = kNames[shape % 8];
    p.sex = " MF?"[(shape >> 3) % 4];
    for (int e = (shape >> 5) % 4; e > 0; --e) p.events.push_back(event(in));
  }
  const int families = in.next() % 64;
  auto member = [&](std::uint8_t b) {
    return b % (people + 1) == static_cast<unsigned>(people) ? -1
                                                             : b % (people + 1);
  };
  for (int i = 0; i < families; ++i) {
    lin::FactFamily& f = facts.families.emplace_back();
    f.identifier = "F" + std::to_string(i + 1);
    f.husband = member(in.next());
    f.wife = member(in.next());
    for (int c = in.next() % 6; c > 0; --c) {
      const int child = member(in.next());
      if (child >= 0) f.children.push_back({child, (c & 1) == 0});
    }
    if (in.next() & 1) f.events.push_back(event(in));
  }
  return facts;
}

bool names_someone(const lin::FamilyFacts& facts, const lin::FindingPerson& p) {
  for (const lin::FactPerson& person : facts.people) {
    if (person.identifier == p.identifier && person.name == p.name) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("check_fuzz", "lineacle-check-fuzz", true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  Bytes in{data + 1, size - 1};
  lin::FamilyFacts facts;
  if (data[0] % 2 == 0) {
    std::FILE* f = std::fopen("LNACLE.DB1", "wb");
    check(f != nullptr, "cannot write LNACLE.DB1");
    if (in.size > 0) std::fwrite(in.data, 1, in.size, f);
    std::fclose(f);
    try {
      facts = lin::chart_files_facts(lin::read_family());
    } catch (const lin::FamilyFileError&) {
      return 0;  // refused as the program refuses it
    }
  } else {
    facts = described_family(in);
  }
  const std::vector<lin::Finding> findings = lin::check_facts(facts);
  for (const lin::Finding& f : findings) {
    check(names_someone(facts, f.first), "a finding names nobody");
    check(!f.second || names_someone(facts, *f.second),
          "a finding's second person is nobody");
    for (unsigned char c : lin::finding_line(f)) {
      check(c >= 0x20 && c != 0x7f, "a control byte in a finding's line");
    }
  }
  std::vector<lin::Finding> sorted = findings;
  lin::sort_findings(sorted);
  check(sorted.size() == findings.size(), "the list was not sorted whole");
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    check(finding_line(sorted[i]) == finding_line(findings[i]),
          "the list was not in order");
  }
  return 0;
}
