#include "report_cli/person_lookup.h"

#include "console/cp437.h"
#include "console/message_text.h"
#include "console/text.h"
#include "db/database.h"
#include "db/person_record.h"
#include "state.h"
#include "text/folded_name.h"

namespace lin {

namespace {

// A record's name as the user writes it: the records hold code page 437.
std::string name_as_typed(const std::string& record_name) {
  return cp437_to_utf8(record_name);
}

// The first records whose name contains TEXT (UTF-8) as it is, or, when
// FOLDED, without regard to case or accents.
std::vector<int> first_records_containing(State& s, const std::string& text,
                                          bool folded) {
  const PersonTables& p = s.people;
  const std::string wanted = folded ? folded_name(text) : text;
  std::vector<int> matches;
  for (int k = 1; k <= p.person_count; ++k) {
    const std::string name = name_as_typed(p.person_name[k]);
    const bool found = folded ? folded_name(name).find(wanted) != name.npos
                              : name.find(wanted) != name.npos;
    if (!found) continue;
    if (read_person_record(s, k).is_further_marriage()) continue;
    matches.push_back(k);
  }
  return matches;
}

void list_candidates(State& s, std::string_view program,
                     const std::string& text,
                     const std::vector<int>& candidates, std::FILE* err) {
  const std::string name(program);
  std::fprintf(err, "%s: %zu individuals match \"%s\"; give one by number:\n",
               name.c_str(), candidates.size(),
               escaped_for_message(text).c_str());
  for (int k : candidates) {
    PersonRecord r = read_person_record(s, k);
    std::fprintf(
        err, "%5d  %s  b. %s  d. %s\n", k,
        cp437_for_message(pad_or_cut(s.people.person_name[k], kNameFieldWidth))
            .c_str(),
        cp437_for_message(r.field(PersonField::birth_date)).c_str(),
        cp437_for_message(r.field(PersonField::death_date)).c_str());
  }
}

}  // namespace

PersonLookup find_person(State& s, const std::string& text) {
  const PersonTables& p = s.people;
  if (all_digits(text)) {
    long n = rounded_value(text);
    if (n >= 1 && n <= p.person_count) return {static_cast<int>(n), {}};
    return {};
  }
  std::vector<int> matches = first_records_containing(s, text, false);
  if (matches.empty()) matches = first_records_containing(s, text, true);
  // A name given whole wins over the longer names that contain it.
  std::vector<int> exact;
  for (int k : matches) {
    if (name_as_typed(p.person_name[k]) == text) exact.push_back(k);
  }
  if (exact.size() == 1) return {exact[0], {}};
  if (matches.size() == 1) return {matches[0], {}};
  return {0, matches};
}

int resolve_person(State& s, std::string_view program, const std::string& text,
                   std::FILE* err) {
  const PersonLookup found = find_person(s, text);
  if (found.person != 0) return found.person;
  const std::string name(program);
  if (!found.candidates.empty()) {
    list_candidates(s, program, text, found.candidates, err);
  } else if (all_digits(text)) {
    std::fprintf(err,
                 "%s: no individual number %s (the database holds 1 to %d)\n",
                 name.c_str(), escaped_for_message(text).c_str(),
                 s.people.person_count);
  } else {
    std::fprintf(err, "%s: no individual's name contains \"%s\"\n",
                 name.c_str(), escaped_for_message(text).c_str());
  }
  return 0;
}

}  // namespace lin
