#include "check/store_facts.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "store/name_lookup.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/transaction.h"

namespace lin {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::string with_blank(const std::string& a, const std::string& b,
                       std::string_view between = " ") {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + std::string(between) + b;
}

// The name a person goes by: their first NAME (by its place in the
// record).
const Name* primary_name(const StoreRecord& r) {
  const Name* primary = nullptr;
  for (const Name& n : r.names) {
    if (n.tag != "NAME" || n.parent != 0) continue;
    if (primary == nullptr || n.position < primary->position) primary = &n;
  }
  return primary;
}

std::string shown_name(const StoreRecord& r) {
  const Name* n = primary_name(r);
  if (n == nullptr) return "";
  std::string given = trimmed(n->given);
  std::string surname =
      with_blank(trimmed(n->surname_prefix), trimmed(n->surname));
  std::string suffix = trimmed(n->suffix);
  if (given.empty() && surname.empty()) {
    // Only the value, "John /Ash/ Jr.": parted at its slashes.
    const std::string& v = n->value;
    const std::size_t open = v.find('/');
    const std::size_t close =
        open == std::string::npos ? open : v.find('/', open + 1);
    if (open == std::string::npos) {
      given = trimmed(v);
    } else {
      given = trimmed(std::string_view(v).substr(0, open));
      const std::size_t end = close == std::string::npos ? v.size() : close;
      surname = trimmed(std::string_view(v).substr(open + 1, end - open - 1));
      if (close != std::string::npos) {
        suffix = trimmed(std::string_view(v).substr(close + 1));
      }
    }
  }
  return with_blank(with_blank(surname, given, ", "), suffix);
}

char sex_of(const std::string& sex) {
  const char s = sex.empty() ? ' ' : upper(sex[0]);
  return s == 'M' || s == 'F' ? s : ' ';
}

std::vector<FactEvent> events_of(const StoreRecord& r) {
  std::vector<const Event*> kept;
  for (const Event& e : r.events) {
    if (rules_read_event(e.tag)) kept.push_back(&e);
  }
  std::stable_sort(
      kept.begin(), kept.end(),
      [](const Event* a, const Event* b) { return a->position < b->position; });
  std::vector<FactEvent> events;
  events.reserve(kept.size());
  for (const Event* e : kept) {
    events.push_back({e->tag, e->date, e->year_from, e->year_to, e->date_key});
  }
  return events;
}

FactPerson person_facts(const StoreRecord& r) {
  return {r.xref, shown_name(r), sex_of(r.sex), events_of(r)};
}

bool is_by_birth(const std::string& pedigree) {
  if (pedigree.empty()) return true;
  std::string caps;
  for (char c : pedigree) caps += upper(c);
  return caps == "BIRTH";
}

bool is_partner(LinkRole role) { return role != LinkRole::kChild; }

// Adds PERSON to F in ROLE unless F has them there already.
void add_member(FactFamily& f, LinkRole role, int person, bool by_birth) {
  if (role == LinkRole::kHusband) {
    if (f.husband < 0) f.husband = person;
  } else if (role == LinkRole::kWife) {
    if (f.wife < 0) f.wife = person;
  } else if (std::none_of(
                 f.children.begin(), f.children.end(),
                 [&](const FactChild& c) { return c.person == person; })) {
    f.children.push_back({person, by_birth});
  }
}

// One step of a line of descent: CHILD is a child of FAMILY, in which
// PARENT is a partner in ROLE.
struct Descent {
  RecordId child = 0, family = 0, parent = 0;
  LinkRole role = LinkRole::kHusband;
};

struct Neighbourhood {
  Store& store;
  FamilyFacts facts;
  std::unordered_map<RecordId, int> person_at;  // -1: no individual
  std::unordered_map<RecordId, int> family_at;
  std::unordered_set<RecordId> whole;  // families read with every member
  std::unordered_map<RecordId, std::vector<Link>> family_links, person_links;

  int person(RecordId id) {
    auto [it, added] = person_at.try_emplace(id, -1);
    if (!added) return it->second;
    std::optional<StoreRecord> r = read_brief_record(store, id);
    if (!r || r->kind != RecordKind::kPerson) return -1;
    it->second = static_cast<int>(facts.people.size());
    facts.people.push_back(person_facts(*r));
    return it->second;
  }

  int family(RecordId id) {
    auto [it, added] = family_at.try_emplace(id, -1);
    if (!added) return it->second;
    std::optional<StoreRecord> r = read_brief_record(store, id);
    if (!r || r->kind != RecordKind::kFamily) return -1;
    it->second = static_cast<int>(facts.families.size());
    FactFamily& f = facts.families.emplace_back();
    f.identifier = r->xref;
    f.events = events_of(*r);
    return it->second;
  }

  const std::vector<Link>& members(RecordId family) {
    auto it = family_links.find(family);
    if (it == family_links.end()) {
      it = family_links.emplace(family, links_of_family(store, family)).first;
    }
    return it->second;
  }

  const std::vector<Link>& families_of(RecordId person) {
    auto it = person_links.find(person);
    if (it == person_links.end()) {
      it = person_links.emplace(person, links_of_person(store, person)).first;
    }
    return it->second;
  }

  void read_whole_family(RecordId id) {
    if (!whole.insert(id).second) return;
    const int f = family(id);
    if (f < 0) return;
    for (const Link& l : members(id)) {
      const int p = person(l.person);
      if (p < 0) continue;
      add_member(facts.families[static_cast<std::size_t>(f)], l.role, p,
                 is_by_birth(l.pedigree));
    }
  }

  void add_descent(const Descent& d) {
    const int child = person(d.child);
    const int parent = person(d.parent);
    const int f = family(d.family);
    if (child < 0 || parent < 0 || f < 0 || whole.count(d.family) != 0) return;
    FactFamily& family_facts = facts.families[static_cast<std::size_t>(f)];
    add_member(family_facts, d.role, parent, true);
    add_member(family_facts, LinkRole::kChild, child, true);
  }

  // The line of descent from ANCESTOR down to PERSON, as steps from PERSON
  // up; empty when ANCESTOR is none of PERSON's ancestors. Searched upward
  // from PERSON and downward from ANCESTOR a record at a time each, ending
  // as soon as either search has nowhere left to go: so it costs no more
  // than the smaller of the two families it could walk, whether PERSON has
  // a few ancestors or ANCESTOR a few descendants.
  std::vector<Descent> line_of_descent(RecordId ancestor, RecordId person) {
    std::unordered_map<RecordId, Descent> up, down;  // how each was reached
    std::deque<RecordId> up_next{person}, down_next{ancestor};
    up[person] = {};
    down[ancestor] = {};
    std::vector<Descent> line;
    while (!up_next.empty() && !down_next.empty()) {
      const RecordId x = up_next.front();
      up_next.pop_front();
      for (const Link& as_child : families_of(x)) {
        if (as_child.role != LinkRole::kChild) continue;
        for (const Link& m : members(as_child.family)) {
          if (!is_partner(m.role) || up.count(m.person) != 0) continue;
          up[m.person] = {x, as_child.family, m.person, m.role};
          if (m.person == ancestor) {
            for (RecordId at = ancestor; at != person; at = up[at].child) {
              line.push_back(up[at]);
            }
            std::reverse(line.begin(), line.end());
            return line;
          }
          up_next.push_back(m.person);
        }
      }
      const RecordId y = down_next.front();
      down_next.pop_front();
      for (const Link& as_partner : families_of(y)) {
        if (!is_partner(as_partner.role)) continue;
        for (const Link& m : members(as_partner.family)) {
          if (m.role != LinkRole::kChild || down.count(m.person) != 0) continue;
          down[m.person] = {m.person, as_partner.family, y, as_partner.role};
          if (m.person == person) {
            for (RecordId at = person; at != ancestor; at = down[at].parent) {
              line.push_back(down[at]);
            }
            return line;
          }
          down_next.push_back(m.person);
        }
      }
    }
    return line;
  }

  // Every loop of parents through PERSON: for each parent who descends
  // from them, the line that makes it.
  void add_loops(RecordId person_id) {
    std::vector<RecordId> parents;
    for (const Link& as_child : families_of(person_id)) {
      if (as_child.role != LinkRole::kChild) continue;
      for (const Link& m : members(as_child.family)) {
        if (is_partner(m.role) && m.person != person_id &&
            std::find(parents.begin(), parents.end(), m.person) ==
                parents.end()) {
          parents.push_back(m.person);
        }
      }
    }
    for (RecordId parent : parents) {
      for (const Descent& d : line_of_descent(person_id, parent)) {
        add_descent(d);
      }
    }
  }

  void add_namesakes(RecordId person_id, const std::string& folded) {
    if (folded.empty()) return;
    // Those of the very name come first in the folded order.
    constexpr std::size_t kMostNamesakes = 256;
    for (const NameHit& hit :
         find_names_starting(store, folded, kMostNamesakes)) {
      if (hit.record != person_id) person(hit.record);
    }
  }
};

}  // namespace

FamilyFacts read_store_facts(Store& store) {
  ReadTransaction snapshot(store);
  FamilyFacts facts;
  std::vector<int> person_at;            // by record id
  std::vector<std::vector<Link>> links;  // by family, as read
  RecordScan scan(store);
  StoreRecord r;
  while (scan.next(r)) {
    if (r.kind == RecordKind::kPerson) {
      if (person_at.size() <= static_cast<std::size_t>(r.id)) {
        person_at.resize(static_cast<std::size_t>(r.id) * 2 + 1, -1);
      }
      person_at[static_cast<std::size_t>(r.id)] =
          static_cast<int>(facts.people.size());
      facts.people.push_back(person_facts(r));
    } else if (r.kind == RecordKind::kFamily) {
      FactFamily& f = facts.families.emplace_back();
      f.identifier = r.xref;
      f.events = events_of(r);
      links.push_back(std::move(r.links));
    }
  }
  for (std::size_t i = 0; i < facts.families.size(); ++i) {
    for (const Link& l : links[i]) {
      if (l.family != 0 && l.person >= 0 &&
          static_cast<std::size_t>(l.person) < person_at.size()) {
        const int p = person_at[static_cast<std::size_t>(l.person)];
        if (p >= 0) {
          add_member(facts.families[i], l.role, p, is_by_birth(l.pedigree));
        }
      }
    }
  }
  return facts;
}

FamilyFacts read_person_neighbourhood(Store& store, RecordId person) {
  ReadTransaction snapshot(store);
  Neighbourhood n{store, {}, {}, {}, {}, {}, {}};
  std::optional<StoreRecord> self = read_brief_record(store, person);
  if (!self || self->kind != RecordKind::kPerson) return {};
  n.person_at[person] = 0;
  n.facts.people.push_back(person_facts(*self));
  for (const Link& l : n.families_of(person)) n.read_whole_family(l.family);
  n.add_loops(person);
  const Name* name = primary_name(*self);
  n.add_namesakes(person, name == nullptr ? "" : name->folded);
  return std::move(n.facts);
}

}  // namespace lin
