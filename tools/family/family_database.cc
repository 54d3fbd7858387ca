#include "family/family_database.h"

#include "db/database_files.h"
#include "db/database_pair.h"

namespace lin {

namespace {

FamilyDatabase family_read(RecordFile& individuals, RecordFile& places,
                           const RecoveredSave& recovered) {
  FamilyDatabase db = family_from_files(individuals, places);
  db.recovered = recovered.message;
  return db;
}

}  // namespace

FamilyDatabase read_family(const std::string& folder) {
  RecordFile individuals, places;
  const RecoveredSave recovered =
      open_database_pair(database_base(folder), individuals, places, false);
  return family_read(individuals, places, recovered);
}

FamilyDatabase read_family(const DatabaseLock& lock) {
  RecordFile individuals, places;
  const RecoveredSave recovered =
      open_database_pair(lock, individuals, places, false);
  return family_read(individuals, places, recovered);
}

FamilyDatabase family_from_files(RecordFile& individuals, RecordFile& places) {
  FamilyDatabase db =
      family_from_bytes(individuals.contents(), places.contents(),
                        individuals.name(), places.name());
  db.individuals_stamp = individuals.stamp();
  db.places_stamp = places.stamp();
  return db;
}

FamilyDatabase family_from_bytes(std::string people, std::string places,
                                 const std::string& db1,
                                 const std::string& db2) {
  if (people.size() % kPersonRecordLength != 0)
    throw FamilyFileError(db1 + ": not a whole number of " +
                          std::to_string(kPersonRecordLength) +
                          "-byte records");
  if (places.size() % kPlaceRecordLength != 0)
    throw FamilyFileError(db2 + ": not a whole number of " +
                          std::to_string(kPlaceRecordLength) + "-byte records");
  const std::size_t count = people.size() / kPersonRecordLength;
  if (count > static_cast<std::size_t>(kMaxIndividuals))
    throw FamilyFileError(db1 + ": more than " +
                          std::to_string(kMaxIndividuals) + " records");

  FamilyDatabase db;
  for (std::size_t i = 0; i < places.size(); i += kPlaceRecordLength)
    db.places.push_back(places.substr(i, kPlaceRecordLength));
  const int place_count = static_cast<int>(db.places.size());
  const int person_count = static_cast<int>(count);
  auto bad = [&](int n, const char* what) {
    return FamilyFileError(db1 + ": record " + std::to_string(n) + " " + what);
  };
  db.people.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const int n = static_cast<int>(i) + 1;
    PersonFields f = decode_person_fields(PersonRecord{
        people.substr(i * kPersonRecordLength, kPersonRecordLength)});
    if (f.number != n) throw bad(n, "does not carry its own number");
    for (int link : {f.father, f.mother, f.spouse})
      if (link < 0 || link > person_count)
        throw bad(n, "names a person who is not in the file");
    for (int place : {f.marriage_place, f.birth_place, f.death_place})
      if (place < 0 || place > place_count)
        throw bad(n, "names a place that is not in the place file");
    db.people.push_back(std::move(f));
  }
  db.individuals_bytes = std::move(people);
  db.places_bytes = std::move(places);
  return db;
}

bool same_files(const FamilyDatabase& seen, const FamilyDatabase& now) {
  return seen.individuals_stamp == now.individuals_stamp &&
         seen.places_stamp == now.places_stamp;
}

bool same_files(const FamilyDatabase& seen, const std::string& base) {
  return pair_still_named(base, seen.individuals_stamp, seen.places_stamp);
}

std::vector<std::string> encode_person_records(const FamilyDatabase& db) {
  std::vector<std::string> out;
  out.reserve(db.people.size());
  for (const PersonFields& f : db.people)
    out.push_back(encode_person_record(f));
  return out;
}

std::vector<std::string> encode_place_records(const FamilyDatabase& db) {
  std::vector<std::string> out;
  out.reserve(db.places.size());
  for (const std::string& p : db.places) out.push_back(encode_place_record(p));
  return out;
}

void write_family(const FamilyDatabase& db, Durability durability) {
  write_database(encode_person_records(db), encode_place_records(db),
                 durability);
}

}  // namespace lin
