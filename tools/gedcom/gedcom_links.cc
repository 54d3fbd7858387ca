#include "gedcom/gedcom_links.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gedcom/gedcom_model.h"

namespace lin {

namespace {

constexpr int kFirstRelease[3] = {1, 0, 0};

// Identifiers to record indices: open addressing in one flat array, since
// the lookups of a large file are bound by memory, not by work.
struct XrefTable {
  struct Slot {
    std::uint32_t hash = 0;
    int index = -1;  // -1: empty
  };
  std::vector<Slot> slots;
  const GedcomModel* model = nullptr;
  bool individuals = true;

  std::string_view key(int index) const {
    return individuals ? model->individuals[index].xref
                       : model->families[index].xref;
  }
};

// Eight bytes at a time, each word mixed in by a multiplication whose high
// half is folded down: identifiers are short, and every pointer of the
// file is hashed.
std::uint32_t xref_hash(std::string_view xref) {
  constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;
  std::uint64_t h = xref.size();
  std::size_t at = 0;
  for (; at + 8 <= xref.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, xref.data() + at, 8);
    h = (h ^ word) * kMix;
    h ^= h >> 32;
  }
  std::uint64_t rest = 0;
  if (at < xref.size()) std::memcpy(&rest, xref.data() + at, xref.size() - at);
  h = (h ^ rest) * kMix;
  return static_cast<std::uint32_t>(h ^ h >> 32);
}

struct Pair {
  int owner;
  int item;
};

// Groups PAIRS by owner (0 .. OWNERS-1), keeping their order within each
// owner and dropping repeated items (each below ITEMS), and appends the
// groups to OUT with each owner's range in FIRST and COUNT. Linear, however
// long a list a file makes.
void group_pairs(const std::vector<Pair>& pairs, std::size_t owners,
                 std::size_t items, std::vector<int>& out,
                 std::vector<std::uint32_t>& first,
                 std::vector<std::uint32_t>& count) {
  first.assign(owners, 0);
  count.assign(owners, 0);
  std::vector<std::uint32_t> slots(owners + 1, 0);
  for (const Pair& p : pairs) ++slots[p.owner + 1];
  for (std::size_t i = 1; i <= owners; ++i) slots[i] += slots[i - 1];
  std::vector<int> grouped(pairs.size());
  std::vector<std::uint32_t> fill(slots.begin(), slots.end() - 1);
  for (const Pair& p : pairs) grouped[fill[p.owner]++] = p.item;
  // OWNERS: no one yet.
  std::vector<std::uint32_t> seen_by(items, static_cast<std::uint32_t>(owners));
  for (std::size_t o = 0; o < owners; ++o) {
    first[o] = static_cast<std::uint32_t>(out.size());
    for (std::uint32_t i = slots[o]; i < slots[o + 1]; ++i) {
      auto item = static_cast<std::size_t>(grouped[i]);
      if (seen_by[item] == o) continue;
      seen_by[item] = static_cast<std::uint32_t>(o);
      out.push_back(grouped[i]);
    }
    count[o] = static_cast<std::uint32_t>(out.size()) - first[o];
  }
}

std::uint64_t pair_key(int owner, int item) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(owner)) << 32 |
         static_cast<std::uint32_t>(item);
}

XrefTable xref_table(GedcomModel& m, bool individuals, long* duplicates) {
  XrefTable t;
  t.model = &m;
  t.individuals = individuals;
  std::size_t n = individuals ? m.individuals.size() : m.families.size();
  std::size_t capacity = 16;
  while (capacity < 2 * n) capacity *= 2;
  t.slots.resize(capacity);
  const std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < n; ++i) {
    std::string_view xref =
        individuals ? m.individuals[i].xref : m.families[i].xref;
    if (xref.empty()) continue;
    std::uint32_t h = xref_hash(xref);
    for (std::size_t at = h & mask;; at = (at + 1) & mask) {
      XrefTable::Slot& slot = t.slots[at];
      if (slot.index < 0) {
        slot = {h, static_cast<int>(i)};
        break;
      }
      if (slot.hash == h && t.key(slot.index) == xref) {
        ++*duplicates;  // the first record keeps the identifier
        break;
      }
    }
  }
  return t;
}

int find(const XrefTable& t, std::string_view xref) {
  std::uint32_t h = xref_hash(xref);
  const std::size_t mask = t.slots.size() - 1;
  for (std::size_t at = h & mask;; at = (at + 1) & mask) {
    const XrefTable::Slot& slot = t.slots[at];
    if (slot.index < 0) return -1;
    if (slot.hash == h && t.key(slot.index) == xref) return slot.index;
  }
}

// A pointer to a family the file holds no record of, from an individual
// (FAMS or FAMC), whose pair waits at AT in LIST until the families made
// from their members' links are known.
struct Unresolved {
  std::string_view target;
  bool as_partner;  // FAMS
  std::vector<Pair>* list;
  std::size_t at;
};

// Families the file names but does not hold: an identifier that FAMS lines
// of two individuals name, or of one individual and FAMC lines of others,
// is a family all the same, as its members say. Appended to the families.
long add_unrecorded_families(GedcomModel& m,
                             const std::vector<Unresolved>& pointers) {
  struct Named {
    int partners = 0;
    int children = 0;
  };
  std::vector<std::string_view> order;
  std::unordered_map<std::string_view, Named> named;
  for (const Unresolved& u : pointers) {
    auto [it, added] = named.try_emplace(u.target);
    if (added) order.push_back(u.target);
    ++(u.as_partner ? it->second.partners : it->second.children);
  }
  long made = 0;
  for (std::string_view xref : order) {
    const Named& n = named[xref];
    if (n.partners == 0 || n.partners + n.children < 2) continue;
    GedcomFamily& f = m.families.emplace_back();
    f.xref = xref;
    ++made;
  }
  return made;
}

// The pointers of the file's links, by what they state.
struct StatedLinks {
  std::vector<Pair> spouse;        // individual, family (FAMS)
  std::vector<Pair> child;         // individual, family (FAMC)
  std::vector<Pair> listed_child;  // family, individual (CHIL)
  std::vector<Pair> adopted;       // individual, family (FAMC not by birth)
};

// Every link of M looked up once: husbands and wives into their families,
// the rest into STATED. A family pointer that found no record waits in its
// place in UNRESOLVED.
void sort_links(GedcomModel& m, const XrefTable& people,
                const XrefTable& families, StatedLinks& stated,
                std::vector<Unresolved>& unresolved) {
  // Families with an individual of the same identifier make both maps hold
  // it; a pointer then finds the record of the kind its tag asks for.
  for (const GedcomLink& link : m.links) {
    bool to_family =
        link.kind == LinkKind::kFams || link.kind == LinkKind::kFamc;
    int target = find(to_family ? families : people, link.target);
    if (target < 0 && !to_family) {
      ++m.missing_references;
      continue;
    }
    switch (link.kind) {
      case LinkKind::kFams:
      case LinkKind::kFamc: {
        std::vector<Pair>& list = link.kind == LinkKind::kFams ? stated.spouse
                                  : link.not_by_birth          ? stated.adopted
                                                               : stated.child;
        if (target < 0) {
          unresolved.push_back(
              {link.target, link.kind == LinkKind::kFams, &list, list.size()});
        }
        list.push_back({link.owner, target});
        break;
      }
      case LinkKind::kHusband:
      case LinkKind::kWife: {
        GedcomFamily& f = m.families[link.owner];
        int& role = link.kind == LinkKind::kHusband ? f.husband : f.wife;
        if (role < 0) {
          role = target;
        } else if (role != target) {
          ++m.conflicting_links;
        }
        break;
      }
      case LinkKind::kChild:
        stated.listed_child.push_back({link.owner, target});
        break;
    }
  }
}

// The family pointers that found no record, once the families made from
// their members' links are known: those find them, the rest are missing
// and leave their lists.
void resolve_unrecorded(GedcomModel& m, XrefTable& families,
                        const std::vector<Unresolved>& unresolved,
                        StatedLinks& stated) {
  m.unrecorded_families = add_unrecorded_families(m, unresolved);
  if (m.unrecorded_families > 0) {
    long ignored = 0;
    families = xref_table(m, false, &ignored);
  }
  for (const Unresolved& u : unresolved) {
    int target = m.unrecorded_families > 0 ? find(families, u.target) : -1;
    if (target < 0) ++m.missing_references;
    (*u.list)[u.at].item = target;
  }
  for (std::vector<Pair>* list :
       {&stated.spouse, &stated.child, &stated.adopted}) {
    std::erase_if(*list, [](const Pair& p) { return p.item < 0; });
  }
}

// Every individual's families as a partner: partners named only by their
// own FAMS line take an empty place, and each family's partners join.
std::vector<Pair> spouse_pairs_of(GedcomModel& m,
                                  const std::vector<Pair>& stated_spouse) {
  std::vector<Pair> spouse_pairs;
  for (const Pair& p : stated_spouse) {
    GedcomFamily& f = m.families[p.item];
    if (f.husband != p.owner && f.wife != p.owner) {
      bool female = m.individuals[p.owner].sex == 'F';
      int* first = female ? &f.wife : &f.husband;
      int* second = female ? &f.husband : &f.wife;
      if (*first < 0) {
        *first = p.owner;
      } else if (*second < 0) {
        *second = p.owner;
      } else {
        ++m.conflicting_links;
        continue;
      }
    }
    spouse_pairs.push_back(p);
  }
  for (std::size_t i = 0; i < m.families.size(); ++i) {
    int family = static_cast<int>(i);
    if (m.families[i].husband >= 0) {
      spouse_pairs.push_back({m.families[i].husband, family});
    }
    if (m.families[i].wife >= 0) {
      spouse_pairs.push_back({m.families[i].wife, family});
    }
  }
  return spouse_pairs;
}

// Each family's children (CHILD_PAIRS, family first) and each individual's
// families as a child (PARENT_PAIRS, birth families first), from the
// stated lists, whose memory goes as soon as they are used up.
void child_and_parent_pairs(StatedLinks& stated, std::vector<Pair>& child_pairs,
                            std::vector<Pair>& parent_pairs) {
  // Children: the family's own list first, then those naming it by FAMC.
  child_pairs = stated.listed_child;
  for (const Pair& p : stated.child) child_pairs.push_back({p.item, p.owner});
  for (const Pair& p : stated.adopted) child_pairs.push_back({p.item, p.owner});

  std::unordered_set<std::uint64_t> not_by_birth;
  for (const Pair& p : stated.adopted) {
    not_by_birth.insert(pair_key(p.owner, p.item));
  }
  parent_pairs = stated.child;
  for (const Pair& p : stated.listed_child) {
    if (!not_by_birth.contains(pair_key(p.item, p.owner))) {
      parent_pairs.push_back({p.item, p.owner});
    }
  }
  for (const Pair& p : stated.adopted) parent_pairs.push_back(p);
  std::vector<Pair>().swap(stated.listed_child);
  std::vector<Pair>().swap(stated.child);
  std::vector<Pair>().swap(stated.adopted);
}

// Whether VERSION ("1.1.0") names a release after 1.0.0; none, or one
// that is no number, is taken for 1.0.0, which wrote no other.
bool after_first_release(std::string_view version) {
  int parts[3] = {0, 0, 0};
  std::size_t part = 0;
  for (char c : version) {
    if (c == '.') {
      if (++part == 3) break;
      continue;
    }
    if (c < '0' || c > '9') return false;
    if (parts[part] < 100000) parts[part] = parts[part] * 10 + (c - '0');
  }
  return std::lexicographical_compare(std::begin(kFirstRelease),
                                      std::end(kFirstRelease), parts,
                                      parts + 3);
}

// The model's lists from the pairs, each pair list's memory gone once it is
// grouped: every individual's families as a partner (marriages first) and
// as a child, every family's children.
void group_family_lists(GedcomModel& m, std::vector<Pair>& spouse_pairs,
                        std::vector<Pair>& parent_pairs,
                        const std::vector<Pair>& child_pairs) {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> count;
  m.family_lists.clear();
  std::size_t people_count = m.individuals.size();
  std::size_t family_count = m.families.size();
  group_pairs(spouse_pairs, people_count, family_count, m.family_lists, first,
              count);
  std::vector<Pair>().swap(spouse_pairs);
  const bool marriages_only_by_marr =
      m.written_by_lineacle && after_first_release(m.lineacle_version);
  for (GedcomFamily& f : m.families) {
    f.couple = f.marriage_recorded || !marriages_only_by_marr;
  }
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    GedcomIndividual& p = m.individuals[i];
    p.first_spouse_family = first[i];
    p.spouse_family_count = count[i];
    auto begin = m.family_lists.begin() + first[i];
    auto marriages_end = std::stable_partition(
        begin, begin + count[i],
        [&](int family) { return m.families[family].couple; });
    p.marriage_count = static_cast<std::uint32_t>(marriages_end - begin);
  }
  group_pairs(parent_pairs, people_count, family_count, m.family_lists, first,
              count);
  std::vector<Pair>().swap(parent_pairs);
  for (std::size_t i = 0; i < m.individuals.size(); ++i) {
    m.individuals[i].first_child_family = first[i];
    m.individuals[i].child_family_count = count[i];
  }
  m.children.clear();
  group_pairs(child_pairs, family_count, people_count, m.children, first,
              count);
  for (std::size_t i = 0; i < m.families.size(); ++i) {
    m.families[i].first_child = first[i];
    m.families[i].child_count = count[i];
  }
}

}  // namespace

void resolve_gedcom_links(GedcomModel& m) {
  XrefTable people = xref_table(m, true, &m.duplicate_xrefs);
  XrefTable families = xref_table(m, false, &m.duplicate_xrefs);
  StatedLinks stated;
  std::vector<Unresolved> unresolved;
  sort_links(m, people, families, stated, unresolved);
  if (!unresolved.empty()) resolve_unrecorded(m, families, unresolved, stated);
  for (GedcomFamily& f : m.families) {
    if (f.husband >= 0 && f.husband == f.wife) {
      f.wife = -1;
      ++m.conflicting_links;
    }
  }
  // Every pointer is resolved: its memory goes before the lists are built.
  std::vector<GedcomLink>().swap(m.links);

  // Each list's memory goes as soon as it is used up: a large file's lists
  // are what the reading's peak is made of.
  std::vector<Pair> spouse_pairs = spouse_pairs_of(m, stated.spouse);
  std::vector<Pair>().swap(stated.spouse);
  std::vector<Pair> child_pairs;
  std::vector<Pair> parent_pairs;
  child_and_parent_pairs(stated, child_pairs, parent_pairs);
  group_family_lists(m, spouse_pairs, parent_pairs, child_pairs);
}

}  // namespace lin
