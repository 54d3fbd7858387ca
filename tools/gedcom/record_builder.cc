#include "gedcom/record_builder.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <map>
#include <span>
#include <unordered_map>
#include <vector>

#include "db/person_record.h"
#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/place_text.h"

namespace lin {

namespace {

struct Parents {
  int father = -1;  // individual index, -1 for none
  int mother = -1;
  int family = -1;
};

Parents parents_of(const GedcomModel& m, int person) {
  const GedcomIndividual& p = m.individuals[person];
  Parents out;
  if (p.child_family_count == 0) return out;
  out.family = m.family_lists[p.first_child_family];
  const GedcomFamily& f = m.families[out.family];
  out.father = f.husband;
  out.mother = f.wife;
  if (out.father >= 0 && out.mother >= 0 &&
      m.individuals[out.father].sex == 'F' &&
      m.individuals[out.mother].sex == 'M') {
    std::swap(out.father, out.mother);
  }
  return out;
}

// The chosen individuals in the file's order, and in PARENTS the parents
// each has among them: one's own parent is cut (and counted in CUT).
std::vector<int> chosen_with_parents(const GedcomModel& m,
                                     const Selection& selection,
                                     std::vector<Parents>& parents, long* cut) {
  const std::size_t n = m.individuals.size();
  assert(selection.chosen.size() == n);
  std::vector<int> chosen;  // in file order
  chosen.reserve(static_cast<std::size_t>(selection.people));
  for (std::size_t i = 0; i < n; ++i) {
    if (selection.chosen[i]) chosen.push_back(static_cast<int>(i));
  }
  for (int i : chosen) {
    Parents& p = parents[i];
    p = parents_of(m, i);
    if (p.father >= 0 && !selection.chosen[p.father]) p.father = -1;
    if (p.mother >= 0 && !selection.chosen[p.mother]) p.mother = -1;
    if (p.father >= 0 && p.father == p.mother) p.mother = -1;
    for (int* parent : {&p.father, &p.mother}) {
      if (*parent == i) {  // one's own parent
        *parent = -1;
        ++*cut;
      }
    }
  }
  return chosen;
}

// Where a walk stands with each individual, and a step of its own stack.
enum class Mark : unsigned char { kNone, kPlacing, kPlaced };
struct Step {
  int person;
  int next_link;  // 0 father, 1 mother, 2 the brother or sister before
};

// The walk over the parent links, in the file's order: cuts (and counts in
// CUT) the link found coming back to someone whose ancestors are being
// walked, and gives how many generations down each individual stands.
std::vector<int> generations_cutting_circles(const std::vector<int>& chosen,
                                             std::vector<Parents>& parents,
                                             long* cut) {
  const std::size_t n = parents.size();
  std::vector<Mark> mark(n, Mark::kNone);
  std::vector<Step> stack;
  std::vector<int> generation(n, 0);
  for (int i : chosen) {
    if (mark[i] != Mark::kNone) continue;
    mark[i] = Mark::kPlacing;
    stack.push_back({i, 0});
    while (!stack.empty()) {
      Step& step = stack.back();
      Parents& p = parents[step.person];
      if (step.next_link == 2) {
        int g = 0;
        for (int parent : {p.father, p.mother}) {
          if (parent >= 0) g = std::max(g, generation[parent] + 1);
        }
        generation[step.person] = g;
        mark[step.person] = Mark::kPlaced;
        stack.pop_back();
        continue;
      }
      int& parent = step.next_link == 0 ? p.father : p.mother;
      ++step.next_link;
      if (parent < 0 || mark[parent] == Mark::kPlaced) continue;
      if (mark[parent] == Mark::kPlacing) {
        parent = -1;
        ++*cut;
        continue;
      }
      mark[parent] = Mark::kPlacing;
      stack.push_back({parent, 0});  // STEP is not used after this
    }
  }
  return generation;
}

// The brother or sister before each child in the family's order, when
// that one stands no more generations down than the child (-1 for none).
std::vector<int> sibling_before(const GedcomModel& m,
                                const Selection& selection,
                                const std::vector<int>& chosen,
                                const std::vector<Parents>& parents,
                                const std::vector<int>& generation) {
  std::vector<int> before(m.individuals.size(), -1);
  std::vector<bool> family_seen(m.families.size(), false);
  for (int i : chosen) {
    int family = parents[i].family;
    if (family < 0 || family_seen[family]) continue;
    family_seen[family] = true;
    const GedcomFamily& f = m.families[family];
    int last = -1;
    for (std::uint32_t k = 0; k < f.child_count; ++k) {
      int child = m.children[f.first_child + k];
      if (!selection.chosen[child] || parents[child].family != family) {
        continue;
      }
      if (last >= 0 && generation[last] <= generation[child]) {
        before[child] = last;
      }
      last = child;
    }
  }
  return before;
}

// The walk that places them: parent links and the family's order, which
// together can no longer go round in a circle.
std::vector<int> placing_order(const std::vector<int>& chosen,
                               const std::vector<Parents>& parents,
                               const std::vector<int>& before) {
  std::vector<Mark> mark(parents.size(), Mark::kNone);
  std::vector<Step> stack;
  std::vector<int> order;
  order.reserve(chosen.size());
  for (int i : chosen) {
    if (mark[i] != Mark::kNone) continue;
    mark[i] = Mark::kPlacing;
    stack.push_back({i, 0});
    while (!stack.empty()) {
      Step& step = stack.back();
      if (step.next_link == 3) {
        mark[step.person] = Mark::kPlaced;
        order.push_back(step.person);
        stack.pop_back();
        continue;
      }
      const Parents& p = parents[step.person];
      int first = step.next_link == 0   ? p.father
                  : step.next_link == 1 ? p.mother
                                        : before[step.person];
      ++step.next_link;
      if (first < 0 || mark[first] == Mark::kPlaced) continue;
      // Never one being placed: that would be a circle.
      assert(mark[first] == Mark::kNone);
      if (mark[first] != Mark::kNone) continue;
      mark[first] = Mark::kPlacing;
      stack.push_back({first, 0});  // STEP is not used after this
    }
  }
  return order;
}

// Chosen individuals in the file's order as far as two rules allow, each
// taken forward, when its turn comes, with those that must come before it
// and are not yet placed:
// - Parents before children, binding: a parent link that would make
//   someone their own ancestor is cut (and counted) first, so that the
//   rule can always be kept. The cut link is the one found coming back to
//   someone whose ancestors are being placed, on a walk in the file's order
//   over the parent links alone.
// - Within the family that gives a child its parents, the children in the
//   family's order (CHIL lines first, then those only their own FAMC
//   names), yielding to the first rule: a child follows the brother or
//   sister before it only when that one stands no more generations down
//   than the child. Brothers and sisters with the same parents always do;
//   only where a cut link gives them different ancestors could the
//   family's order close a circle with the parent links.
// Nothing else moves: where the file already keeps both rules, the order
// is the file's. The walks keep their own stack, however deep the
// generations go, and each link is followed once.
std::vector<int> parents_first_order(const GedcomModel& m,
                                     const Selection& selection,
                                     std::vector<Parents>& parents, long* cut) {
  const std::vector<int> chosen =
      chosen_with_parents(m, selection, parents, cut);
  const std::vector<int> generation =
      generations_cutting_circles(chosen, parents, cut);
  const std::vector<int> before =
      sibling_before(m, selection, chosen, parents, generation);
  return placing_order(chosen, parents, before);
}

struct PlaceTable {
  std::map<std::string, int> numbers;
  // The number of each value as the file writes it: most places recur.
  std::unordered_map<std::string_view, int> by_value;
  std::vector<std::string> records;
  long with_unknown = 0;
};

int place_number(PlaceTable& table, std::string_view value) {
  if (auto known = table.by_value.find(value); known != table.by_value.end()) {
    return known->second;
  }
  PlaceText place = place_text(value);
  int number = 0;
  if (!place.text.empty()) {
    auto [it, added] = table.numbers.emplace(
        place.text, static_cast<int>(table.records.size()) + 1);
    if (added) {
      table.records.push_back(encode_place_record(place.text));
      if (place.unknown > 0) ++table.with_unknown;
    }
    number = it->second;
  }
  table.by_value.emplace(value, number);
  return number;
}

void count_date(const RecordDate& date, BuildCounts& counts) {
  if (date.reading == DateReading::kYearOnly) ++counts.dates_year_only;
  if (date.reading == DateReading::kUnread) ++counts.dates_unread;
}

struct LifeFields {
  std::string date;
  int place = 0;
};

LifeFields life_fields(const GedcomEvent& event, const GedcomEvent& stand_in,
                       DateStandIn kind, PlaceTable& places,
                       BuildCounts& counts) {
  LifeFields out;
  bool own = !event.date.empty() || !event.place.empty();
  const GedcomEvent& used = own ? event : stand_in;
  RecordDate date = record_date(used.date, own ? DateStandIn::kNone : kind);
  count_date(date, counts);
  out.date = date.text;
  out.place = place_number(places, used.place);
  return out;
}

// The marriages that have records: each individual's first nine, but for
// one beyond the ninth of its other partner. A family left out so is left
// out for both partners: neither holds a marriage to a spouse that cannot
// name it back.
struct Marriages {
  std::vector<bool> beyond_nine;       // by family index
  std::vector<std::vector<int>> kept;  // by individual index, chosen only
};

Marriages marriages_with_records(const GedcomModel& m,
                                 const std::vector<int>& order) {
  Marriages out;
  out.beyond_nine.assign(m.families.size(), false);
  for (const GedcomIndividual& p : m.individuals) {
    for (std::uint32_t k = kMaxMarriageRecords; k < p.marriage_count; ++k) {
      out.beyond_nine[m.family_lists[p.first_spouse_family + k]] = true;
    }
  }
  out.kept.resize(m.individuals.size());
  for (int person : order) {
    const GedcomIndividual& p = m.individuals[person];
    for (std::uint32_t k = 0; k < p.marriage_count; ++k) {
      int family = m.family_lists[p.first_spouse_family + k];
      if (!out.beyond_nine[family]) out.kept[person].push_back(family);
    }
  }
  return out;
}

int record_count(const Marriages& marriages, int person) {
  return std::max(1, static_cast<int>(marriages.kept[person].size()));
}

// The record of PERSON for FAMILY, or 0 when the person has none for it.
int record_for_family(const Marriages& marriages, const std::vector<int>& first,
                      int person, int family) {
  const std::vector<int>& kept = marriages.kept[person];
  for (std::size_t k = 0; k < kept.size(); ++k) {
    if (kept[k] == family) return first[person] + static_cast<int>(k);
  }
  return 0;
}

// The parent's record for the child's FAMILY; the parent's first record
// when that family has none, so that the line of descent still holds.
int parent_record(const Marriages& marriages, const std::vector<int>& first,
                  int parent, int family) {
  int record = record_for_family(marriages, first, parent, family);
  return record != 0 ? record : first[parent];
}

// The family whose records name the parents of a child of P.family, -1
// for none (their first records): that one when both parents have a record
// for it; else another marriage of the two, the father's first, when there
// is one (a family without MARR in a file of ours, a marriage beyond the
// ninth), which is where an export puts the child.
int parents_family(const GedcomModel& m, const Marriages& marriages,
                   const std::vector<int>& first, const Parents& p) {
  if (p.father < 0 || p.mother < 0) {
    // One parent left (the other a link that was cut): when the record for
    // the family names a spouse, who is no parent of the child, the export
    // gives the child the parent alone, read back as the first record.
    const int parent = p.father >= 0 ? p.father : p.mother;
    if (parent < 0 || p.family < 0) return p.family;
    const GedcomFamily& f = m.families[p.family];
    const int other = f.husband == parent ? f.wife : f.husband;
    if (other >= 0 && other != parent &&
        record_for_family(marriages, first, other, p.family) != 0) {
      return -1;
    }
    return p.family;
  }
  if (record_for_family(marriages, first, p.father, p.family) != 0 &&
      record_for_family(marriages, first, p.mother, p.family) != 0) {
    return p.family;
  }
  for (int family : marriages.kept[p.father]) {
    const GedcomFamily& f = m.families[family];
    if ((f.husband == p.mother || f.wife == p.mother) &&
        record_for_family(marriages, first, p.mother, family) != 0) {
      return family;
    }
  }
  return p.family;
}

// Where each chosen individual's records begin, in ORDER (0 for the
// others).
std::vector<int> first_records(const GedcomModel& m,
                               const Marriages& with_records,
                               const std::vector<int>& order) {
  std::vector<int> first(m.individuals.size(), 0);
  int next = 1;
  for (int person : order) {
    first[person] = next;
    next += record_count(with_records, person);
  }
  assert(next - 1 <= kMaxIndividuals);
  return first;
}

// The names of the individuals in ORDER, shortened all at once, so that
// two that differ are kept apart.
std::vector<std::string> record_names(const GedcomModel& m,
                                      const std::vector<int>& order,
                                      BuildCounts& counts) {
  std::vector<FullName> full;
  full.reserve(order.size());
  for (int person : order) {
    const GedcomIndividual& p = m.individuals[person];
    RecordFullName name = record_full_name(std::span<const GedcomName>(
        m.names.data() + p.first_name, p.name_count));
    if (name.unknown > 0) ++counts.names_with_unknown;
    full.push_back(std::move(name.name));
  }
  return shortened_names(full);
}

struct MarriageFields {
  std::string date;
  int place = 0;
};

// What the records are built from, and what they share as they are built:
// the place numbers and each family's marriage fields, read once.
struct RecordsInProgress {
  const GedcomModel& m;
  const Selection& selection;
  const std::vector<Parents>& parents;
  const Marriages& with_records;
  BuiltDatabase& out;
  PlaceTable places;
  std::map<int, MarriageFields> marriages;  // by family index
};

// PERSON's fields that all its records share: sex, parents, birth, death
// and NAME.
PersonFields shared_fields(RecordsInProgress& b, int person,
                           const std::string& name) {
  const GedcomModel& m = b.m;
  BuildCounts& counts = b.out.counts;
  const GedcomIndividual& p = m.individuals[person];
  const StandInEvents& stand_ins = stand_ins_of(m, p);
  LifeFields birth = life_fields(p.birth, stand_ins.christening,
                                 DateStandIn::kChristening, b.places, counts);
  LifeFields death = life_fields(p.death, stand_ins.burial,
                                 DateStandIn::kBurial, b.places, counts);
  const Parents& parent = b.parents[person];
  PersonFields fields;
  fields.sex = p.sex == 'M' ? '1' : p.sex == 'F' ? '2' : ' ';
  const int parents_at =
      parents_family(m, b.with_records, b.out.first_record, parent);
  if (parent.father >= 0) {
    fields.father = parent_record(b.with_records, b.out.first_record,
                                  parent.father, parents_at);
  }
  if (parent.mother >= 0) {
    fields.mother = parent_record(b.with_records, b.out.first_record,
                                  parent.mother, parents_at);
  }
  fields.birth_date = birth.date;
  fields.birth_place = birth.place;
  fields.death_date = death.date;
  fields.death_place = death.place;
  fields.name = name.empty() ? "(no name)" : name;
  return fields;
}

// FAMILY's marriage date and place, read the first time they are asked for.
const MarriageFields& marriage_fields(RecordsInProgress& b, int family) {
  auto [it, added] = b.marriages.try_emplace(family);
  if (added) {
    const GedcomFamily& f = b.m.families[family];
    RecordDate date = record_date(f.marriage.date);
    count_date(date, b.out.counts);
    it->second.date = date.text;
    it->second.place = place_number(b.places, f.marriage.place);
  }
  return it->second;
}

// PERSON's records, one for each marriage that has one (at least one),
// from the fields they share.
void add_person_records(RecordsInProgress& b, int person, PersonFields fields) {
  const std::vector<int>& kept = b.with_records.kept[person];
  int records = record_count(b.with_records, person);
  for (int k = 0; k < records; ++k) {
    fields.number = b.out.first_record[person] + k;
    fields.marriage_sequence = static_cast<char>('1' + k);
    fields.spouse = 0;
    fields.marriage_date.clear();
    fields.marriage_place = 0;
    if (k < static_cast<int>(kept.size())) {
      int family = kept[k];
      const GedcomFamily& f = b.m.families[family];
      int partner = f.husband == person ? f.wife : f.husband;
      if (partner >= 0 && partner != person && b.selection.chosen[partner]) {
        fields.spouse = record_for_family(b.with_records, b.out.first_record,
                                          partner, family);
      }
      const MarriageFields& marriage = marriage_fields(b, family);
      fields.marriage_date = marriage.date;
      fields.marriage_place = marriage.place;
    }
    if (k > 0) ++b.out.counts.further_marriage_records;
    b.out.person_records.push_back(encode_person_record(fields));
  }
}

}  // namespace

BuiltDatabase build_records(const GedcomModel& m, const Selection& selection) {
  BuiltDatabase out;
  BuildCounts& counts = out.counts;
  std::vector<Parents> parents(m.individuals.size());
  std::vector<int> order =
      parents_first_order(m, selection, parents, &counts.parent_links_cut);
  const Marriages with_records = marriages_with_records(m, order);
  out.first_record = first_records(m, with_records, order);
  const std::vector<std::string> names = record_names(m, order, counts);

  RecordsInProgress b{m, selection, parents, with_records, out, {}, {}};
  for (std::size_t at = 0; at < order.size(); ++at) {
    const int person = order[at];
    const GedcomIndividual& p = m.individuals[person];
    ++counts.individuals;
    if (p.marriage_count > kMaxMarriageRecords) {
      counts.families_beyond_nine += p.marriage_count - kMaxMarriageRecords;
    }
    add_person_records(b, person, shared_fields(b, person, names[at]));
  }
  counts.records = static_cast<long>(out.person_records.size());
  counts.families = static_cast<long>(b.marriages.size());
  counts.places = static_cast<long>(b.places.records.size());
  counts.places_with_unknown = b.places.with_unknown;
  out.place_records = std::move(b.places.records);
  return out;
}

}  // namespace lin
