#include "gedcom/gedcom_export.h"

#include <algorithm>
#include <vector>

#include "gedcom/export_values.h"
#include "gedcom/record_families.h"

#ifndef LINEACLE_VERSION
#define LINEACLE_VERSION "0"
#endif

namespace lin {

namespace {

using Kind = StoredDate::Kind;

struct Writer {
  GedcomVersion version;
  const FamilyDatabase& db;
  const RecordFamilies& families;
  std::vector<std::string> place_values;  // by place record, UTF-8
  std::vector<bool> place_used;
  std::string out;
  ExportCounts counts;
};

void line(Writer& w, int level, std::string_view tag,
          std::string_view value = {}) {
  w.out += static_cast<char>('0' + level);
  w.out += ' ';
  w.out += tag;
  if (!value.empty()) {
    w.out += ' ';
    w.out += value;
  }
  w.out += '\n';
}

std::string individual_xref(int index) {
  return "@I" + std::to_string(index + 1) + "@";
}

std::string family_xref(int index) {
  return "@F" + std::to_string(index + 1) + "@";
}

void header(Writer& w) {
  const bool v7 = w.version == GedcomVersion::k70;
  line(w, 0, "HEAD");
  if (v7) {
    line(w, 1, "GEDC");
    line(w, 2, "VERS", "7.0");
  }
  line(w, 1, "SOUR", "LINEACLE");
  line(w, 2, "VERS", LINEACLE_VERSION);
  line(w, 2, "NAME", "Lineacle");
  if (!v7) {
    line(w, 1, "SUBM", "@U1@");
    line(w, 1, "GEDC");
    line(w, 2, "VERS", "5.5.1");
    line(w, 2, "FORM", "LINEAGE-LINKED");
    line(w, 1, "CHAR", "UTF-8");
  }
}

std::string_view event_tag(std::string_view tag, Kind kind) {
  if (kind == Kind::kChristening) return "CHR";
  if (kind == Kind::kBurial) return "BURI";
  return tag;
}

// One event from its stored date and place; nothing when both are empty,
// unless OCCURRED: then "TAG Y", the event known without its date or place.
// STAND_IN is the date kind that names another event for this field (a
// christening for a birth); any other field holding it keeps it as text.
void event(Writer& w, std::string_view tag, const std::string& field, int place,
           Kind stand_in, bool occurred = false) {
  StoredDate date = read_stored_date(field);
  if ((date.kind == Kind::kChristening || date.kind == Kind::kBurial) &&
      date.kind != stand_in) {
    date = phrase_date(field);
  }
  // A phrase is the field's own text, in code page 437 like every other.
  if (date.kind == Kind::kPhrase) date.phrase = gedcom_text(date.phrase);
  static const std::string kNoPlace;
  const std::string* place_value = &kNoPlace;
  if (place > 0 && place <= static_cast<int>(w.place_values.size())) {
    place_value = &w.place_values[place - 1];
    w.place_used[place - 1] = true;
  }
  if (date.kind == Kind::kNone && place_value->empty()) {
    if (occurred) line(w, 1, tag, "Y");
    return;
  }
  line(w, 1, event_tag(tag, date.kind));
  if (date.kind != Kind::kNone) {
    GedcomDateValue value = gedcom_date(date, w.version);
    line(w, 2, "DATE", value.value);
    if (!value.phrase.empty())
      line(w, 3, "PHRASE", escaped_value(value.phrase, w.version));
    if (date.kind == Kind::kPhrase) ++w.counts.date_phrases;
  }
  if (!place_value->empty()) line(w, 2, "PLAC", *place_value);
}

void individual(Writer& w, int index) {
  const RecordIndividual& person = w.families.individuals[index];
  const PersonFields& p = w.db.people[person.first_record - 1];
  line(w, 0, individual_xref(index), "INDI");
  GedcomPersonName name = gedcom_name(p.name);
  if (!name.value.empty()) {
    line(w, 1, "NAME", escaped_value(name.value, w.version));
    if (!name.given.empty())
      line(w, 2, "GIVN", escaped_value(name.given, w.version));
    if (!name.surname.empty())
      line(w, 2, "SURN", escaped_value(name.surname, w.version));
    if (!name.suffix.empty())
      line(w, 2, "NSFX", escaped_value(name.suffix, w.version));
  }
  line(w, 1, "SEX", gedcom_sex(p.sex, w.version));
  event(w, "BIRT", p.birth_date, p.birth_place, Kind::kChristening);
  event(w, "DEAT", p.death_date, p.death_place, Kind::kBurial);
  if (person.child_of >= 0) line(w, 1, "FAMC", family_xref(person.child_of));
  for (int f : person.families) line(w, 1, "FAMS", family_xref(f));
}

void family(Writer& w, int index) {
  const RecordFamily& f = w.families.families[index];
  line(w, 0, family_xref(index), "FAM");
  if (f.husband != 0)
    line(w, 1, "HUSB", individual_xref(w.families.individual_of[f.husband]));
  if (f.wife != 0)
    line(w, 1, "WIFE", individual_xref(w.families.individual_of[f.wife]));
  // A family without MARR is the parents of its children, not a couple:
  // the importer reads it so in a file of ours.
  if (f.married) {
    event(w, "MARR", f.marriage_date, f.marriage_place, Kind::kNone, true);
  }
  for (int child : f.children) line(w, 1, "CHIL", individual_xref(child));
}

}  // namespace

GedcomExport export_gedcom(const FamilyDatabase& db, GedcomVersion version) {
  RecordFamilies families = record_families(db);
  Writer w{version, db, families, {}, {}, {}, {}};
  w.place_values.reserve(db.places.size());
  for (const std::string& place : db.places) {
    w.place_values.push_back(escaped_value(gedcom_text(place), version));
  }
  w.place_used.assign(db.places.size(), false);
  w.out.reserve(db.people.size() * 256 + 512);

  header(w);
  for (std::size_t i = 0; i < families.individuals.size(); ++i) {
    individual(w, static_cast<int>(i));
  }
  for (std::size_t i = 0; i < families.families.size(); ++i) {
    family(w, static_cast<int>(i));
  }
  if (version == GedcomVersion::k551) {
    line(w, 0, "@U1@", "SUBM");
    line(w, 1, "NAME", "Unknown");
  }
  line(w, 0, "TRLR");

  GedcomExport result;
  result.counts = w.counts;
  result.counts.individuals = static_cast<long>(families.individuals.size());
  result.counts.families = static_cast<long>(families.families.size());
  std::vector<std::string> written;
  for (std::size_t i = 0; i < db.places.size(); ++i) {
    if (!w.place_used[i]) {
      ++result.counts.unused_places;
    } else if (!w.place_values[i].empty()) {
      written.push_back(w.place_values[i]);
    }
  }
  std::sort(written.begin(), written.end());
  result.counts.places = static_cast<long>(
      std::unique(written.begin(), written.end()) - written.begin());
  result.text = std::move(w.out);
  return result;
}

}  // namespace lin
