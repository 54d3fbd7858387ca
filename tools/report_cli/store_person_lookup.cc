#include "report_cli/store_person_lookup.h"

#include <algorithm>

#include "console/message_text.h"
#include "console/text.h"
#include "report_cli/store_people.h"
#include "store/name_lookup.h"
#include "store/record_io.h"
#include "store/store.h"
#include "store/transaction.h"
#include "store/view_map.h"
#include "text/folded_name.h"

namespace lin {

namespace {

// The record numbers of the chart view: no more than 999, so a longer text
// of digits is none.
bool view_number(const std::string& text, int& number) {
  if (!all_digits(text) || text.size() > 4) return false;
  number = std::stoi(text);
  return true;
}

bool is_individual(Store& store, RecordId id) {
  const std::optional<StoreRecord> r = read_brief_record(store, id);
  return r && r->kind == RecordKind::kPerson;
}

// Whether the name of HIT is WANTED (folded) whole: as stored folded, as
// written without the slashes around its surname, or in the records' form
// ("Ash, John").
bool whole_name(Store& store, const NameHit& hit, const std::string& wanted) {
  if (hit.folded == wanted) return true;
  // Only a name about as long as the text can be it whole.
  if (hit.folded.size() > wanted.size() + 4) return false;
  std::string plain = hit.value;
  std::replace(plain.begin(), plain.end(), '/', ' ');
  if (folded_name(plain) == wanted) return true;
  const std::optional<StoreRecord> r = read_brief_record(store, hit.record);
  if (!r) return false;
  for (const Name& n : r->names) {
    if (n.sid == hit.sid) return folded_name(full_name(n)) == wanted;
  }
  return false;
}

}  // namespace

StoreLookup find_store_person(Store& store, const std::string& text) {
  ReadTransaction snapshot(store);
  StoreLookup found;
  int number = 0;
  if (view_number(text, number)) {
    found.person = person_of_view_record(store, number);
    return found;
  }
  if (text.size() > 2 && text.front() == '@' && text.back() == '@') {
    const RecordId id = find_identifier(store, text.substr(1, text.size() - 2));
    if (id != 0 && is_individual(store, id)) found.person = id;
    return found;
  }
  if (const RecordId id = find_identifier(store, text);
      id != 0 && is_individual(store, id)) {
    found.person = id;
    return found;
  }
  const std::string wanted = folded_name(text);
  if (wanted.empty()) return found;
  std::vector<RecordId> people, whole;
  // The hits come in record order, a record's names together.
  auto add_once = [](std::vector<RecordId>& list, RecordId id) {
    if (list.empty() || list.back() != id) list.push_back(id);
  };
  for (const NameHit& hit :
       find_names_holding(store, wanted, static_cast<std::size_t>(-1))) {
    add_once(people, hit.record);
    if (whole_name(store, hit, wanted)) add_once(whole, hit.record);
  }
  if (whole.size() == 1) {
    found.person = whole[0];
  } else if (people.size() == 1) {
    found.person = people[0];
  } else {
    found.matches = people.size();
    people.resize(std::min(people.size(), kMostCandidates));
    found.candidates = std::move(people);
  }
  return found;
}

RecordId resolve_store_person(Store& store, std::string_view program,
                              const std::string& text, std::FILE* err) {
  const StoreLookup found = find_store_person(store, text);
  if (found.person != 0) return found.person;
  const std::string name(program);
  int number = 0;
  if (!found.candidates.empty()) {
    std::fprintf(err,
                 "%s: %zu individuals match \"%s\"; give one by "
                 "identifier:\n",
                 name.c_str(), found.matches,
                 escaped_for_message(text).c_str());
    for (RecordId id : found.candidates) {
      const std::optional<StorePerson> p = read_store_person(store, id);
      if (!p) continue;
      std::string line = "  " + p->xref + "  " + p->name;
      if (!p->birth.empty()) line += "  b. " + p->birth;
      if (!p->death.empty()) line += "  d. " + p->death;
      std::fprintf(err, "%s\n", escaped_for_message(line).c_str());
    }
    if (found.matches > found.candidates.size()) {
      std::fprintf(err, "  and %zu more\n",
                   found.matches - found.candidates.size());
    }
  } else if (view_number(text, number)) {
    std::fprintf(err,
                 "%s: the chart view has no individual record %s; give the "
                 "person by identifier or name\n",
                 name.c_str(), text.c_str());
  } else if (text.front() == '@') {
    std::fprintf(err, "%s: no individual has the identifier %s\n", name.c_str(),
                 escaped_for_message(text).c_str());
  } else {
    std::fprintf(err,
                 "%s: no individual has the identifier %s or a name that "
                 "contains it\n",
                 name.c_str(), escaped_for_message(text).c_str());
  }
  return 0;
}

}  // namespace lin
