#include "check/chart_files_facts.h"

#include "console/cp437.h"
#include "console/text.h"
#include "dates/date_vocabulary.h"
#include "gedcom/record_families.h"
#include "gedcom/stored_date.h"

namespace lin {

namespace {

using Kind = StoredDate::Kind;

// The event of a date field, with TAG (STAND_IN_TAG when the field names
// the date of a christening or burial); none for a blank field.
std::optional<FactEvent> field_event(const std::string& field, const char* tag,
                                     const char* stand_in_tag) {
  const StoredDate d = read_stored_date(field);
  if (d.kind == Kind::kNone) return std::nullopt;
  FactEvent e;
  e.tag = d.kind == Kind::kChristening || d.kind == Kind::kBurial ? stand_in_tag
                                                                  : tag;
  if (d.kind == Kind::kPhrase) {
    e.date = d.phrase;  // not a date: no years
    return e;
  }
  e.date = gedcom_date(d, GedcomVersion::k551).value;
  int from = d.year, to = d.year;
  switch (d.calendar) {
    case DateCalendar::kHebrew:  // the year begins in the autumn
      from = d.year - 3761;
      to = d.year - 3760;
      break;
    case DateCalendar::kFrench:  // year I began in September 1792
      from = d.year + 1791;
      to = d.year + 1792;
      break;
    case DateCalendar::kGregorian:
      if (d.kind == Kind::kBeforeEra) from = to = 1 - d.year;
      break;
  }
  switch (d.kind) {
    case Kind::kBefore:
    case Kind::kTo:
      e.year_to = to;
      break;
    case Kind::kAfter:
    case Kind::kFrom:
      e.year_from = from;
      break;
    case Kind::kRange:
      e.year_from = d.year;
      e.year_to = d.later_year;
      break;
    default:
      e.year_from = from;
      e.year_to = to;
      break;
  }
  if (d.calendar == DateCalendar::kGregorian && d.kind != Kind::kRange &&
      d.kind != Kind::kBeforeEra) {
    e.date_key = std::int64_t{d.year} * 10000 +
                 gregorian_month_number(d.month) * 100 +
                 (d.month.empty() ? 0 : d.day);
  }
  return e;
}

void add_field(std::vector<FactEvent>& events, const std::string& field,
               const char* tag, const char* stand_in_tag) {
  if (auto e = field_event(field, tag, stand_in_tag)) {
    events.push_back(std::move(*e));
  }
}

}  // namespace

FamilyFacts chart_files_facts(const FamilyDatabase& db) {
  const RecordFamilies grouped = record_families(db);
  FamilyFacts facts;
  facts.people.reserve(grouped.individuals.size());
  for (const RecordIndividual& individual : grouped.individuals) {
    const PersonFields& r =
        db.people[static_cast<std::size_t>(individual.first_record - 1)];
    FactPerson p;
    p.identifier = std::to_string(individual.first_record);
    p.name = cp437_to_utf8(trim_blanks(zero_bytes_as_blanks(r.name)));
    p.sex = r.sex == '1' ? 'M' : r.sex == '2' ? 'F' : ' ';
    add_field(p.events, r.birth_date, "BIRT", "CHR");
    add_field(p.events, r.death_date, "DEAT", "BURI");
    facts.people.push_back(std::move(p));
  }
  facts.families.reserve(grouped.families.size());
  for (const RecordFamily& family : grouped.families) {
    FactFamily f;
    auto person_of = [&](int record) {
      return record > 0
                 ? grouped.individual_of[static_cast<std::size_t>(record)]
                 : -1;
    };
    f.husband = person_of(family.husband);
    f.wife = person_of(family.wife);
    for (int child : family.children) f.children.push_back({child, true});
    add_field(f.events, family.marriage_date, "MARR", "MARR");
    facts.families.push_back(std::move(f));
  }
  return facts;
}

}  // namespace lin
