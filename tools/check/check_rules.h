// The check of the data: what cannot be right in a family, found over the
// facts (family_facts.h) and told as findings, each naming the rule and the
// people it is about. A rule counts only where every reading of the dates
// breaks it: a range or an approximate date that may be right is passed
// over, and so is a missing date.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/family_facts.h"

namespace lin {

// The rules, in the order findings are listed.
enum class CheckRule {
  kParentBornAfterChild,  // first the parent, then the child
  kFatherTooYoung,        // less than 12 years older than the child
  kMotherTooYoung,        // less than 10 years older than the child
  kMotherTooOld,          // over 60 at the birth
  kBirthAfterDeath,       // the person alone
  kMarriedAfterDeath,     // first the partner who had died, then the other
  kMarriedTooYoung,       // first the partner under 12, then the other
  kLifeTooLong,           // over 120 years, the person alone
  kOwnAncestor,           // first the person, then their parent in the loop
  kChildrenOutOfOrder,    // first the child listed earlier, born later
  kDuplicate,             // two people of one name and birth year
};

inline constexpr int kFatherMinimumYears = 12;
inline constexpr int kMotherMinimumYears = 10;
inline constexpr int kMotherMaximumYears = 60;
inline constexpr int kMarriageMinimumYears = 12;
inline constexpr int kLifeMaximumYears = 120;

// One of the people a finding is about, as it names them.
struct FindingPerson {
  std::string identifier;
  std::string name;
  // The dates the rule read, as written: "born 1890, died 1880".
  std::string dates;
};

struct Finding {
  CheckRule rule = CheckRule::kDuplicate;
  FindingPerson first;
  std::optional<FindingPerson> second;  // none for a rule about one person
};

// The rule in words: "father less than 12 years older than the child".
std::string_view rule_words(CheckRule rule);

// The finding as one line, without a line end: the rule, then the people:
// "born after the death: Ash, Tom (I3, born 1890, died 1880)". Control
// characters of the names and dates are shown escaped (\xNN).
std::string finding_line(const Finding& finding);

// Whether FINDING names the person with IDENTIFIER.
bool names_person(const Finding& finding, std::string_view identifier);

// Every finding over FACTS, sorted as sort_findings sorts them. A birth
// known only from a christening or baptism is read as on or before it, a
// death known only from a burial or cremation likewise. A person in a loop
// of parents is named with the parent in the loop whose name sorts first.
std::vector<Finding> check_facts(const FamilyFacts& facts);

// Sorts FINDINGS by rule, then by the first person's name (compared
// without case and accents, then as written) and identifier (in natural
// order: "I2" before "I10"), then by the second person's likewise, and
// keeps one of each that names the same people under the same rule.
void sort_findings(std::vector<Finding>& findings);

}  // namespace lin
