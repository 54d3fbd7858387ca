#include "maintain/family_lookup.h"

#include "console/cp437.h"
#include "console/text.h"
#include "family/family_order.h"
#include "text/folded_name.h"

namespace lin {

namespace {

// TEXT of the records (code page 437) folded through its Unicode form.
std::string folded_record_text(std::string_view text) {
  return folded_name(cp437_to_utf8(text));
}

// The first records whose name contains TEXT (code page 437) as it is, or,
// when FOLDED, without regard to case or accents.
std::vector<int> first_records_containing(const FamilyDatabase& db,
                                          std::string_view text, bool folded) {
  const std::string wanted =
      folded ? folded_record_text(text) : std::string(text);
  std::vector<int> matches;
  const int n = static_cast<int>(db.people.size());
  for (int k = 1; k <= n; ++k) {
    if (continues_previous_record(db, k)) continue;
    std::string name = individual_name(db, k);
    if (folded) name = folded_record_text(name);
    if (name.find(wanted) != std::string::npos) matches.push_back(k);
  }
  return matches;
}

}  // namespace

std::string individual_name(const FamilyDatabase& db, int n) {
  if (n < 1 || n > static_cast<int>(db.people.size())) return "";
  return short_name(db.people[n - 1].name);
}

std::vector<int> individual_records(const FamilyDatabase& db, int n) {
  return records_of_individual(db, n);
}

std::string place_name(const FamilyDatabase& db, int place) {
  if (place < 1 || place > static_cast<int>(db.places.size())) return "";
  return trim_trailing_blanks(db.places[place - 1]);
}

std::vector<int> matching_places(const FamilyDatabase& db,
                                 std::string_view typed) {
  const std::string wanted = folded_record_text(trim_trailing_blanks(typed));
  std::vector<int> equal, containing;
  for (int k = 1; k <= static_cast<int>(db.places.size()); ++k) {
    const std::string text = folded_record_text(place_name(db, k));
    if (text == wanted)
      equal.push_back(k);
    else if (text.find(wanted) != std::string::npos)
      containing.push_back(k);
  }
  equal.insert(equal.end(), containing.begin(), containing.end());
  return equal;
}

int place_uses(const FamilyDatabase& db, int place) {
  if (place == 0) return 0;
  int uses = 0;
  for (const PersonFields& p : db.people) {
    // A record born and married in one place uses it once.
    uses += p.birth_place == place || p.death_place == place ||
            p.marriage_place == place;
  }
  return uses;
}

int place_with_text(const FamilyDatabase& db, std::string_view typed) {
  const std::string wanted = trim_trailing_blanks(typed);
  for (int k = 1; k <= static_cast<int>(db.places.size()); ++k)
    if (place_name(db, k) == wanted) return k;
  return 0;
}

PersonLookup find_individual(const FamilyDatabase& db, std::string_view text) {
  if (all_digits(text)) {
    std::size_t start = text.find_first_not_of('0');
    std::string_view digits =
        start == std::string_view::npos ? "0" : text.substr(start);
    if (digits.size() > 4) return {};
    int n = std::stoi(std::string(digits));
    if (n >= 1 && n <= static_cast<int>(db.people.size())) return {n, {}};
    return {};
  }
  if (text.empty()) return {};
  std::vector<int> matches = first_records_containing(db, text, false);
  if (matches.empty()) matches = first_records_containing(db, text, true);
  std::vector<int> exact;
  for (int k : matches)
    if (individual_name(db, k) == text) exact.push_back(k);
  if (exact.size() == 1) return {exact[0], {}};
  if (matches.size() == 1) return {matches[0], {}};
  return {0, matches};
}

bool same_individual(const FamilyDatabase& a, int k, const FamilyDatabase& b,
                     int j) {
  if (k < 1 || k > static_cast<int>(a.people.size()) || j < 1 ||
      j > static_cast<int>(b.people.size()))
    return false;
  const PersonFields& p = a.people[k - 1];
  const PersonFields& q = b.people[j - 1];
  return p.name == q.name && p.sex == q.sex && p.birth_date == q.birth_date &&
         p.death_date == q.death_date &&
         p.marriage_sequence == q.marriage_sequence;
}

int find_again(const FamilyDatabase& seen, const FamilyDatabase& now, int n) {
  if (same_individual(seen, n, now, n)) return n;
  int found = 0;
  for (int k = 1; k <= static_cast<int>(now.people.size()); ++k) {
    if (!same_individual(seen, n, now, k)) continue;
    if (found != 0) return 0;
    found = k;
  }
  return found;
}

}  // namespace lin
