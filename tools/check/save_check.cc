#include "check/save_check.h"

#include <algorithm>

#include "check/store_facts.h"
#include "store/store_links.h"
#include "store/transaction.h"

namespace lin {

namespace {

bool same_people(const Finding& a, const Finding& b) {
  return a.rule == b.rule && a.first.identifier == b.first.identifier &&
         a.second.has_value() == b.second.has_value() &&
         (!a.second || a.second->identifier == b.second->identifier);
}

}  // namespace

std::vector<Finding> check_person(Store& store, RecordId person) {
  const FamilyFacts facts = read_person_neighbourhood(store, person);
  if (facts.people.empty()) return {};
  const std::string& self = facts.people.front().identifier;
  std::vector<Finding> findings = check_facts(facts);
  // The people around PERSON are read only as far as the rules about PERSON
  // need: a loop of parents is known whole only from PERSON's own place in
  // it.
  std::erase_if(findings, [&](const Finding& f) {
    return !names_person(f, self) ||
           (f.rule == CheckRule::kOwnAncestor && f.first.identifier != self);
  });
  return findings;
}

std::vector<Finding> check_family(Store& store, RecordId family) {
  ReadTransaction snapshot(store);
  std::vector<Finding> findings;
  std::vector<RecordId> done;
  for (const Link& l : links_of_family(store, family)) {
    if (std::find(done.begin(), done.end(), l.person) != done.end()) continue;
    done.push_back(l.person);
    std::vector<Finding> found = check_person(store, l.person);
    std::move(found.begin(), found.end(), std::back_inserter(findings));
  }
  sort_findings(findings);
  return findings;
}

std::vector<Finding> findings_added(const std::vector<Finding>& before,
                                    const std::vector<Finding>& after) {
  std::vector<Finding> added;
  for (const Finding& f : after) {
    if (std::none_of(before.begin(), before.end(),
                     [&](const Finding& b) { return same_people(b, f); })) {
      added.push_back(f);
    }
  }
  return added;
}

}  // namespace lin
