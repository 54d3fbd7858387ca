#include "support/lineage_tree.h"

#include <string>

#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "support/small_store.h"

namespace lin {

namespace {

constexpr const char* kSurnames[] = {
    "Ash",    "Berg",   "Carter", "Dale", "Evans", "Fisher", "Grant",  "Hale",
    "Irwin",  "Jones",  "Keller", "Lowe", "Moss",  "Nash",   "Owen",   "Price",
    "Quinn",  "Reed",   "Stone",  "Tate", "Upton", "Vance",  "Webb",   "Young",
    "Abbott", "Barker", "Cole",   "Dunn", "Ellis", "Frost",  "Gale",   "Hart",
    "Ives",   "Judd",   "Kemp",   "Lamb", "Marsh", "Noble",  "Oakes",  "Pike",
    "Rowe",   "Shaw",   "Thorne", "Vale", "Wade",  "Yates",  "Bishop", "Cross"};
constexpr const char* kMen[] = {"John", "Tom",    "Carl", "Paul",  "Hugh",
                                "Mark", "Alfred", "Ben",  "Cyril", "Dan"};
constexpr const char* kWomen[] = {"Mary", "Ann",  "Eva", "Ruth", "Jane",
                                  "Rose", "Bess", "Deb", "Fay",  "Gwen"};

struct Generator {
  Transaction& tx;
  std::uint64_t state;
  long base = 0;  // identifiers numbered above the store's records
  int made = 0, families = 0;
  std::vector<int> link_count;  // by record id

  int below(int n) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int>((state >> 33) % static_cast<unsigned>(n));
  }
  bool chance(int percent) { return below(100) < percent; }

  RecordId person(char sex, const std::string& surname, int year) {
    StoreRecord r;
    r.kind = RecordKind::kPerson;
    r.xref = "I" + std::to_string(base + ++made);
    r.sex = std::string(1, sex);
    const std::string given = sex == 'M' ? kMen[below(10)] : kWomen[below(10)];
    Name n;
    n.sid = 1;
    n.value = given + " /" + surname + "/";
    n.given = given;
    n.surname = surname;
    n.folded = fold_for_test(surname + ", " + given);
    r.names.push_back(n);
    r.events.push_back(test_event(2, 1, "BIRT", std::to_string(year), ""));
    if (chance(80)) {
      r.events.push_back(
          test_event(3, 2, "DEAT", std::to_string(year + 30 + below(60)), ""));
    }
    write_record(tx, r);
    return r.id;
  }

  // A family of HUSBAND and WIFE with CHILDREN, its links numbered here as
  // an import numbers them.
  void family(RecordId husband, RecordId wife,
              const std::vector<RecordId>& children) {
    StoreRecord f;
    f.kind = RecordKind::kFamily;
    f.xref = "F" + std::to_string(base + ++families);
    write_record(tx, f);
    int family_sid = 1;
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
      link.family_position = family_sid - 1;
      ++family_sid;
      link.person_sid = 100 + count;
      link.person_position = 100 + count;
      ++count;
      add_link(tx, link);
    };
    member(husband, LinkRole::kHusband);
    member(wife, LinkRole::kWife);
    for (RecordId child : children) member(child, LinkRole::kChild);
  }
};

struct Born {
  RecordId id;
  char sex;
  std::string surname;
  bool married = false;
};

// Someone from outside the family with DEPTH generations of ancestors,
// each a whole pedigree.
Born outsider_with(Generator& g, char sex, int year, int depth,
                   const std::string& surname) {
  const RecordId p = g.person(sex, surname, year);
  if (depth > 0) {
    const Born father = outsider_with(g, 'M', year - 28, depth - 1, surname);
    const Born mother =
        outsider_with(g, 'F', year - 25, depth - 1, kSurnames[g.below(48)]);
    g.family(father.id, mother.id, {p});
  }
  return {p, sex, surname, true};
}

// Someone from outside the family: most with no ancestors recorded, some
// with their parents, a few with several generations.
Born outsider(Generator& g, char sex, int year) {
  const int roll = g.below(100);
  const int depth = roll < 60   ? 0
                    : roll < 80 ? 1
                    : roll < 90 ? 2
                    : roll < 97 ? 3
                                : 5;
  return outsider_with(g, sex, year, depth, kSurnames[g.below(48)]);
}

}  // namespace

LineageTree generate_lineage_tree(Transaction& tx, int people, unsigned seed) {
  Generator g{tx, 0x9E3779B97F4A7C15ull ^ seed};
  Statement& last = tx.store().statement("SELECT max(id) FROM record");
  g.base = last.step() ? static_cast<long>(last.integer(0)) : 0;
  last.reset();
  LineageTree tree;
  int year = 1550;
  // Founding couples: about one for every 500 people.
  std::vector<Born> generation;
  const int founders = std::max(2, people / 500);
  for (int k = 0; k < founders; ++k) {
    const std::string surname = kSurnames[k % 48];
    generation.push_back({g.person('M', surname, year), 'M', surname});
    const std::string wife = kSurnames[g.below(48)];
    generation.push_back({g.person('F', wife, year), 'F', wife});
  }
  bool founding = true;
  while (g.made < people && !generation.empty()) {
    tree.generations.emplace_back();
    for (const Born& b : generation) tree.generations.back().push_back(b.id);
    std::vector<Born> next;
    year += 28;
    auto children = [&](RecordId father, RecordId mother,
                        const std::string& surname, int most) {
      std::vector<RecordId> kids;
      const int count = g.below(most + 1);
      for (int c = 0; c < count && g.made < people; ++c) {
        const char sex = g.chance(50) ? 'M' : 'F';
        const RecordId kid = g.person(sex, surname, year + 2 * c);
        kids.push_back(kid);
        next.push_back({kid, sex, surname});
      }
      g.family(father, mother, kids);
    };
    for (std::size_t k = 0; k < generation.size() && g.made < people; ++k) {
      Born& b = generation[k];
      if (b.married) continue;
      if (founding) {
        // The founders come as couples.
        if (k % 2 == 1) continue;
        Born& wife = generation[k + 1];
        b.married = wife.married = true;
        children(b.id, wife.id, b.surname, 5);
        continue;
      }
      if (!g.chance(80)) continue;
      b.married = true;
      // A cousin or another of the family one time in eight, else someone
      // from outside.
      const Born* partner = nullptr;
      if (g.chance(12)) {
        for (int tries = 0; tries < 8 && partner == nullptr; ++tries) {
          Born& other = generation[static_cast<std::size_t>(
              g.below(static_cast<int>(generation.size())))];
          if (!other.married && other.sex != b.sex) {
            other.married = true;
            partner = &other;
          }
        }
      }
      Born from_outside;
      if (partner == nullptr) {
        from_outside = outsider(g, b.sex == 'M' ? 'F' : 'M', year - 30);
        partner = &from_outside;
      }
      const Born& husband = b.sex == 'M' ? b : *partner;
      const Born& wife = b.sex == 'M' ? *partner : b;
      children(husband.id, wife.id, husband.surname, 4);
      if (b.sex == 'M' && g.chance(8) && g.made < people) {
        children(b.id, outsider(g, 'F', year - 25).id, b.surname, 3);
      }
    }
    founding = false;
    generation = std::move(next);
  }
  tree.people = g.made;
  return tree;
}

}  // namespace lin
