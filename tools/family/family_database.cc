#include "family/family_database.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "console/descriptor_io.h"
#include "console/fatal_error.h"
#include "console/files.h"
#include "db/database_commit.h"
#include "db/person_tables.h"
#include "gedcom/database_writer.h"

namespace lin {

namespace {

FileStamp stamp_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
              st.st_mtim.tv_nsec};
}

// The file a name leads to now, or none.
FileStamp stamp_of(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return {};
  return stamp_of(st);
}

// The whole file, or "" when there is none; STAMP is the file read. Only
// a regular file is read: a link, a FIFO or a device in its place is
// refused.
std::string read_bytes(const std::string& path, FileStamp& stamp) {
  stamp = {};
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
  int fd;
  try {
    fd = open_regular_file(path, O_RDONLY, false);
  } catch (const FatalError& e) {
    throw FamilyFileError(e.what());
  }
  auto failed = [&](int err) {
    close(fd);
    return FamilyFileError(path + ": " + std::strerror(err));
  };
  std::string bytes;
  if (!read_to_end(fd, bytes, bytes.max_size())) throw failed(errno);
  // The stamp of what was read; a file without one could not be told from
  // another.
  if (fstat(fd, &st) != 0) throw failed(errno);
  stamp = stamp_of(st);
  close(fd);
  return bytes;
}

}  // namespace

std::string in_database_folder(const std::string& folder, const char* name) {
  if (folder.empty() || folder == ".") return name;
  return folder + "/" + name;
}

PersonFields decode_person_fields(const PersonRecord& r) {
  // Plain digits, as the package writes them, are read directly; anything
  // else (blanks, a sign, a fraction) the way every reader of a record does.
  auto number = [&r](PersonField f) {
    const FieldPosition& p = kPersonFields[static_cast<std::size_t>(f)];
    const std::size_t start = static_cast<std::size_t>(p.start - 1);
    if (r.bytes.size() >= start + p.width) {
      int value = 0;
      bool digits = true;
      for (int i = 0; i < p.width && digits; ++i) {
        const char c = r.bytes[start + i];
        digits = c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
      }
      if (digits) return value;
    }
    return static_cast<int>(r.number(f));
  };
  auto text = [&r](PersonField f) {
    const FieldPosition& p = kPersonFields[static_cast<std::size_t>(f)];
    const std::size_t start = static_cast<std::size_t>(p.start - 1);
    if (r.bytes.size() >= start + p.width)
      return r.bytes.substr(start, static_cast<std::size_t>(p.width));
    return r.field(f);
  };
  PersonFields f;
  f.number = number(PersonField::record_number);
  f.sex = r.sex();
  f.father = number(PersonField::father_number);
  f.mother = number(PersonField::mother_number);
  f.spouse = number(PersonField::spouse_number);
  f.marriage_sequence = text(PersonField::marriage_sequence)[0];
  f.marriage_place = number(PersonField::marriage_place_record);
  f.birth_place = number(PersonField::birth_place_record);
  f.death_place = number(PersonField::death_place_record);
  f.marriage_date = text(PersonField::marriage_date);
  f.birth_date = text(PersonField::birth_date);
  f.death_date = text(PersonField::death_date);
  f.name = text(PersonField::name);
  return f;
}

FamilyDatabase read_family(const std::string& folder) {
  const std::string db1 = in_database_folder(folder, kIndividualsFileName);
  const std::string db2 = in_database_folder(folder, kPlaceFileName);
  const std::string base = in_database_folder(folder, "LNACLE");
  // One whole pair, even while another program saves: read again when a
  // file was replaced between the two reads.
  RecoveredSave recovered;
  std::string people, places;
  FileStamp read1, read2;
  for (int attempt = 0; attempt < 100; ++attempt) {
    RecoveredSave r = recover_interrupted_save(base);
    if (r.what != SaveRecovery::kNothing) recovered = r;
    people = read_bytes(db1, read1);
    places = read_bytes(db2, read2);
    if (read1 == stamp_of(db1) && read2 == stamp_of(db2) &&
        !save_unfinished(base)) {
      break;
    }
  }
  FamilyDatabase db =
      family_from_bytes(std::move(people), std::move(places), db1, db2);
  db.recovered = recovered.message;
  db.individuals_stamp = read1;
  db.places_stamp = read2;
  return db;
}

FamilyDatabase read_family(const DatabaseLock& lock) {
  const std::string db1 = lock.base() + ".DB1";
  const std::string db2 = lock.base() + ".DB2";
  const RecoveredSave recovered = recover_interrupted_save(lock);
  FileStamp read1, read2;
  std::string people = read_bytes(db1, read1);
  std::string places = read_bytes(db2, read2);
  FamilyDatabase db =
      family_from_bytes(std::move(people), std::move(places), db1, db2);
  db.recovered = recovered.message;
  db.individuals_stamp = read1;
  db.places_stamp = read2;
  return db;
}

FamilyDatabase family_from_bytes(std::string people, std::string places,
                                 const std::string& db1,
                                 const std::string& db2) {
  if (people.size() % kPersonRecordLength != 0)
    throw FamilyFileError(db1 + ": not a whole number of 82-byte records");
  if (places.size() % kPlaceRecordLength != 0)
    throw FamilyFileError(db2 + ": not a whole number of 20-byte records");
  const std::size_t count = people.size() / kPersonRecordLength;
  if (count > static_cast<std::size_t>(kMaxIndividuals))
    throw FamilyFileError(db1 + ": more than 999 records");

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

void write_family(const FamilyDatabase& db) {
  write_database(encode_person_records(db), encode_place_records(db));
}

}  // namespace lin
