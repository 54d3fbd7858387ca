#include "check/check_rules.h"

#include <algorithm>
#include <unordered_map>

#include "text/folded_name.h"
#include "console/message_text.h"

namespace lin {

namespace {

using Span = std::optional<DateSpan>;

struct Dated {
  Span span;
  const FactEvent* event = nullptr;
  bool stand_in = false;  // a christening for a birth, a burial for a death
};

struct PersonDates {
  Dated birth, death;
};

const FactEvent* first_dated(const std::vector<FactEvent>& events,
                             std::initializer_list<std::string_view> tags,
                             Span* span) {
  for (const FactEvent& e : events) {
    if (std::find(tags.begin(), tags.end(), e.tag) == tags.end()) continue;
    *span = date_span(e);
    if (*span) return &e;
  }
  return nullptr;
}

// The event itself, else the stand-in: the event happened on or before it.
Dated dated(const std::vector<FactEvent>& events,
            std::initializer_list<std::string_view> tags,
            std::initializer_list<std::string_view> stand_ins) {
  Dated d;
  d.event = first_dated(events, tags, &d.span);
  if (d.event == nullptr) {
    d.event = first_dated(events, stand_ins, &d.span);
    if (d.event != nullptr) {
      d.stand_in = true;
      d.span->earliest.reset();
    }
  }
  return d;
}

PersonDates dates_of(const FactPerson& p) {
  return {dated(p.events, {"BIRT"}, {"CHR", "BAPM"}),
          dated(p.events, {"DEAT"}, {"BURI", "CREM"})};
}

// Whether every day A may be is later than YEARS years after every day B may
// be (YEARS may be negative).
bool always_after(const Span& a, const Span& b, int years) {
  return a && b && a->earliest && b->latest &&
         *a->earliest > *b->latest + std::int64_t{years} * 10000;
}

std::string_view event_word(std::string_view tag) {
  if (tag == "BIRT") return "born";
  if (tag == "CHR") return "christened";
  if (tag == "BAPM") return "baptised";
  if (tag == "DEAT") return "died";
  if (tag == "BURI") return "buried";
  if (tag == "CREM") return "cremated";
  if (tag == "MARR") return "married";
  return tag;
}

std::string said(const Dated& d) {
  if (d.event == nullptr) return "";
  return std::string(event_word(d.event->tag)) + " " + d.event->date;
}

std::string joined(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ", " + b;
}

// Identifiers in their natural order: "I2" before "I10".
int compare_identifiers(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei])) ++ei;
      while (ej < b.size() && digit(b[ej])) ++ej;
      std::string_view x = a.substr(i, ei - i), y = b.substr(j, ej - j);
      while (x.size() > 1 && x.front() == '0') x.remove_prefix(1);
      while (y.size() > 1 && y.front() == '0') y.remove_prefix(1);
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
      if (int c = x.compare(y); c != 0) return c;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j] ? -1 : 1;
    ++i;
    ++j;
  }
  if (i == a.size() && j == b.size()) return a.compare(b);
  return i == a.size() ? -1 : 1;
}

FindingPerson person_of(const FamilyFacts& facts, int p, std::string dates) {
  const FactPerson& person = facts.people[static_cast<std::size_t>(p)];
  return {person.identifier, person.name, std::move(dates)};
}

struct Checker {
  const FamilyFacts& facts;
  std::vector<PersonDates> dates;
  std::vector<std::string> folded;  // the people's names, folded
  std::vector<Finding> found;

  void add(CheckRule rule, int first, std::string first_dates, int second,
           std::string second_dates) {
    Finding& f = found.emplace_back();
    f.rule = rule;
    f.first = person_of(facts, first, std::move(first_dates));
    if (second >= 0)
      f.second = person_of(facts, second, std::move(second_dates));
  }

  // Whether person A's name sorts before B's.
  bool sorts_before(int a, int b) const {
    const FactPerson& x = facts.people[static_cast<std::size_t>(a)];
    const FactPerson& y = facts.people[static_cast<std::size_t>(b)];
    const std::string& fa = folded[static_cast<std::size_t>(a)];
    const std::string& fb = folded[static_cast<std::size_t>(b)];
    if (fa != fb) return fa < fb;
    if (x.name != y.name) return x.name < y.name;
    return compare_identifiers(x.identifier, y.identifier) < 0;
  }

  void check_lives() {
    for (std::size_t i = 0; i < facts.people.size(); ++i) {
      const PersonDates& d = dates[i];
      const int p = static_cast<int>(i);
      if (always_after(d.birth.span, d.death.span, 0)) {
        add(CheckRule::kBirthAfterDeath, p,
            joined(said(d.birth), said(d.death)), -1, "");
      } else if (always_after(d.death.span, d.birth.span, kLifeMaximumYears)) {
        add(CheckRule::kLifeTooLong, p, joined(said(d.birth), said(d.death)),
            -1, "");
      }
    }
  }

  // Whether PERSON counts as the mother of the family's children: by the
  // sex recorded, else by being its wife.
  bool is_mother(const FactFamily& f, int person) const {
    const char sex = facts.people[static_cast<std::size_t>(person)].sex;
    if (sex == 'F') return true;
    if (sex == 'M') return false;
    return person == f.wife;
  }

  void check_marriage(const FactFamily& f) {
    Dated marriage;
    marriage.event = first_dated(f.events, {"MARR"}, &marriage.span);
    if (marriage.event == nullptr) return;
    for (auto [partner, other] :
         {std::pair{f.husband, f.wife}, std::pair{f.wife, f.husband}}) {
      if (partner < 0) continue;
      const PersonDates& d = dates[static_cast<std::size_t>(partner)];
      if (always_after(marriage.span, d.death.span, 0)) {
        add(CheckRule::kMarriedAfterDeath, partner,
            joined(said(d.death), said(marriage)), other, "");
      }
      if (always_after(d.birth.span, marriage.span, -kMarriageMinimumYears)) {
        add(CheckRule::kMarriedTooYoung, partner,
            joined(said(d.birth), said(marriage)), other, "");
      }
    }
  }

  void check_parents(const FactFamily& f) {
    for (const FactChild& c : f.children) {
      if (!c.by_birth) continue;
      const Dated& born = dates[static_cast<std::size_t>(c.person)].birth;
      for (int parent : {f.husband, f.wife}) {
        if (parent < 0 || parent == c.person) continue;
        const Dated& parent_born =
            dates[static_cast<std::size_t>(parent)].birth;
        const bool mother = is_mother(f, parent);
        auto add_pair = [&](CheckRule rule) {
          add(rule, parent, said(parent_born), c.person, said(born));
        };
        if (always_after(parent_born.span, born.span, 0)) {
          add_pair(CheckRule::kParentBornAfterChild);
        } else if (!mother && always_after(parent_born.span, born.span,
                                           -kFatherMinimumYears)) {
          add_pair(CheckRule::kFatherTooYoung);
        } else if (mother && always_after(parent_born.span, born.span,
                                          -kMotherMinimumYears)) {
          add_pair(CheckRule::kMotherTooYoung);
        }
        if (mother &&
            always_after(born.span, parent_born.span, kMotherMaximumYears)) {
          add_pair(CheckRule::kMotherTooOld);
        }
      }
    }
  }

  // Each child born before a brother or sister listed ahead of them, named
  // with the one of those whose birth is the latest to be certain.
  void check_order(const FactFamily& f) {
    int latest = -1;
    for (const FactChild& c : f.children) {
      const Dated& born = dates[static_cast<std::size_t>(c.person)].birth;
      if (latest >= 0 && latest != c.person) {
        const Dated& ahead = dates[static_cast<std::size_t>(latest)].birth;
        if (always_after(ahead.span, born.span, 0)) {
          add(CheckRule::kChildrenOutOfOrder, latest, said(ahead), c.person,
              said(born));
        }
      }
      if (born.span && born.span->earliest) {
        const Dated* ahead =
            latest >= 0 ? &dates[static_cast<std::size_t>(latest)].birth
                        : nullptr;
        if (ahead == nullptr || !ahead->span || !ahead->span->earliest ||
            *born.span->earliest > *ahead->span->earliest) {
          latest = c.person;
        }
      }
    }
  }

  // Loops of parents: each person in one, with their parent in it, found as
  // the strongly connected parts of the child-to-parent graph (Tarjan's
  // method, without recursion, so that no depth of family can exhaust the
  // stack).
  void check_ancestry() {
    const std::size_t n = facts.people.size();
    std::vector<std::vector<int>> parents(n);
    for (const FactFamily& f : facts.families) {
      for (const FactChild& c : f.children) {
        for (int parent : {f.husband, f.wife}) {
          if (parent >= 0) {
            parents[static_cast<std::size_t>(c.person)].push_back(parent);
          }
        }
      }
    }
    std::vector<int> index(n, -1), low(n, 0), part(n, -1);
    std::vector<bool> on_stack(n, false);
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> calls;
    std::vector<int> part_size;
    int counter = 0;
    for (std::size_t root = 0; root < n; ++root) {
      if (index[root] >= 0) continue;
      auto visit = [&](int v) {
        index[v] = low[v] = counter++;
        stack.push_back(v);
        on_stack[v] = true;
        calls.push_back({v, 0});
      };
      visit(static_cast<int>(root));
      while (!calls.empty()) {
        auto& [v, next] = calls.back();
        const std::vector<int>& up = parents[static_cast<std::size_t>(v)];
        if (next < up.size()) {
          const int w = up[next++];
          if (index[w] < 0) {
            visit(w);
          } else if (on_stack[w]) {
            low[v] = std::min(low[v], index[w]);
          }
          continue;
        }
        const int done = v;
        calls.pop_back();
        if (!calls.empty()) {
          int& caller_low = low[calls.back().first];
          caller_low = std::min(caller_low, low[done]);
        }
        if (low[done] == index[done]) {
          const int id = static_cast<int>(part_size.size());
          int size = 0;
          int w;
          do {
            w = stack.back();
            stack.pop_back();
            on_stack[w] = false;
            part[w] = id;
            ++size;
          } while (w != done);
          part_size.push_back(size);
        }
      }
    }
    for (std::size_t v = 0; v < n; ++v) {
      int through = -1;
      for (int w : parents[v]) {
        const bool loop = w == static_cast<int>(v) ||
                          (part[w] == part[v] && part_size[part[v]] > 1);
        if (loop && (through < 0 || sorts_before(w, through))) through = w;
      }
      if (through >= 0) {
        add(CheckRule::kOwnAncestor, static_cast<int>(v), "", through, "");
      }
    }
  }

  void check_duplicates() {
    std::unordered_map<std::string, std::vector<int>> groups;
    for (std::size_t i = 0; i < facts.people.size(); ++i) {
      const Dated& born = dates[i].birth;
      if (folded[i].empty() || born.stand_in || !born.span ||
          !born.span->earliest || !born.span->latest) {
        continue;
      }
      const std::int64_t year = year_of_day(*born.span->earliest);
      if (year != year_of_day(*born.span->latest)) continue;
      groups[folded[i] + '\n' + std::to_string(year)].push_back(
          static_cast<int>(i));
    }
    for (auto& [key, members] : groups) {
      std::sort(members.begin(), members.end(),
                [this](int a, int b) { return sorts_before(a, b); });
      for (std::size_t a = 0; a < members.size(); ++a) {
        for (std::size_t b = a + 1; b < members.size(); ++b) {
          const FactPerson& x =
              facts.people[static_cast<std::size_t>(members[a])];
          const FactPerson& y =
              facts.people[static_cast<std::size_t>(members[b])];
          if (x.sex != ' ' && y.sex != ' ' && x.sex != y.sex) continue;
          add(CheckRule::kDuplicate, members[a],
              said(dates[static_cast<std::size_t>(members[a])].birth),
              members[b],
              said(dates[static_cast<std::size_t>(members[b])].birth));
        }
      }
    }
  }
};

}  // namespace

std::string_view rule_words(CheckRule rule) {
  switch (rule) {
    case CheckRule::kParentBornAfterChild:
      return "parent born after the child";
    case CheckRule::kFatherTooYoung:
      return "father less than 12 years older than the child";
    case CheckRule::kMotherTooYoung:
      return "mother less than 10 years older than the child";
    case CheckRule::kMotherTooOld:
      return "mother over 60 at the birth";
    case CheckRule::kBirthAfterDeath:
      return "born after the death";
    case CheckRule::kMarriedAfterDeath:
      return "married after the partner's death";
    case CheckRule::kMarriedTooYoung:
      return "married before the age of 12";
    case CheckRule::kLifeTooLong:
      return "lived over 120 years";
    case CheckRule::kOwnAncestor:
      return "their own ancestor, through a parent";
    case CheckRule::kChildrenOutOfOrder:
      return "children out of birth order";
    case CheckRule::kDuplicate:
      return "same name and birth year";
  }
  return "";
}

std::string finding_line(const Finding& f) {
  auto person = [](const FindingPerson& p) {
    std::string text = p.name.empty() ? "(no name)" : p.name;
    text += " (" + p.identifier;
    if (!p.dates.empty()) text += ", " + p.dates;
    return text + ")";
  };
  std::string line = std::string(rule_words(f.rule)) + ": " + person(f.first);
  if (f.second) line += "; " + person(*f.second);
  return escaped_for_message(line);
}

bool names_person(const Finding& f, std::string_view identifier) {
  return f.first.identifier == identifier ||
         (f.second && f.second->identifier == identifier);
}

std::vector<Finding> check_facts(const FamilyFacts& facts) {
  Checker c{facts, {}, {}, {}};
  c.dates.reserve(facts.people.size());
  c.folded.reserve(facts.people.size());
  for (const FactPerson& p : facts.people) {
    c.dates.push_back(dates_of(p));
    c.folded.push_back(folded_name(p.name));
  }
  c.check_lives();
  for (const FactFamily& f : facts.families) {
    c.check_marriage(f);
    c.check_parents(f);
    c.check_order(f);
  }
  c.check_ancestry();
  c.check_duplicates();
  sort_findings(c.found);
  return std::move(c.found);
}

void sort_findings(std::vector<Finding>& findings) {
  struct Key {
    std::string folded;
    const FindingPerson* person;
  };
  struct Sorted {
    Key first, second;
    std::size_t at;
  };
  auto key_of = [](const FindingPerson* p) {
    return Key{p == nullptr ? "" : folded_name(p->name), p};
  };
  std::vector<Sorted> order;
  order.reserve(findings.size());
  for (std::size_t i = 0; i < findings.size(); ++i) {
    const Finding& f = findings[i];
    order.push_back(
        {key_of(&f.first), key_of(f.second ? &*f.second : nullptr), i});
  }
  auto compare = [](const Key& a, const Key& b) {
    if (a.person == nullptr || b.person == nullptr) {
      return a.person == b.person ? 0 : a.person == nullptr ? -1 : 1;
    }
    if (int c = a.folded.compare(b.folded); c != 0) return c;
    if (int c = a.person->name.compare(b.person->name); c != 0) return c;
    return compare_identifiers(a.person->identifier, b.person->identifier);
  };
  auto rule_of = [&](const Sorted& s) { return findings[s.at].rule; };
  std::stable_sort(order.begin(), order.end(),
                   [&](const Sorted& a, const Sorted& b) {
                     if (rule_of(a) != rule_of(b))
                       return rule_of(a) < rule_of(b);
                     if (int c = compare(a.first, b.first); c != 0)
                       return c < 0;
                     return compare(a.second, b.second) < 0;
                   });
  std::vector<Finding> sorted;
  sorted.reserve(findings.size());
  for (const Sorted& s : order) {
    if (!sorted.empty()) {
      const Finding& last = sorted.back();
      const Finding& f = findings[s.at];
      // A child listed twice, or two families of one couple, say a thing
      // once.
      if (last.rule == f.rule && last.first.identifier == f.first.identifier &&
          last.second.has_value() == f.second.has_value() &&
          (!f.second || last.second->identifier == f.second->identifier)) {
        continue;
      }
    }
    sorted.push_back(std::move(findings[s.at]));
  }
  findings = std::move(sorted);
}

}  // namespace lin
