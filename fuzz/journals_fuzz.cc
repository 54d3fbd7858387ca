// libFuzzer target for the two journals beside the database, each found in
// whatever state a crash, a disk or an attacker left it. The first byte of
// the input chooses; the rest is:
//   0: the save journal LNACLE.DBJ, beside two temporary files of a save
//      (a one-person database and no places) that it may or may not name;
//      the recovery every program makes, then the read.
//   1: the undo journal LNACLE.UND as it is on the disk; what undo would
//      take back, the undo, an edit (which appends to or rewrites the
//      journal) and the undo of that edit.
//   2: the database an undo entry holds (its individuals and places: the
//      rest cut to whole records, the first two bytes saying where the
//      places begin), journalled well-formed over the sample family; the
//      undo.
// A finding: a crash or sanitizer report, a pair other than the old or the
// new after a recovery, a temporary file left after one, a database left
// unreadable, an undo that writes anything but the bytes the entry holds,
// or an edit that cannot be taken back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "db/database_commit.h"
#include "family/family_database.h"
#include "family/undo_journal.h"
#include "fuzz_work_folder.h"
#include "maintain/edit_operations.h"
#include "sample/sample_source.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "journals_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void write_bytes(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
}

std::string sample1, sample2;

void start_afresh() {
  for (const auto& entry : std::filesystem::directory_iterator("."))
    std::filesystem::remove_all(entry.path());
  write_bytes("LNACLE.DB1", sample1);
  write_bytes("LNACLE.DB2", sample2);
}

// The database is still one every program reads.
void check_readable(const char* after) {
  try {
    lin::read_family();
  } catch (const std::exception& e) {
    check(false, std::string("the database unreadable after ") + after + ": " +
                     e.what());
  }
}

void save_journal(const std::string& journal) {
  const std::string new1 = lin::encode_person_record(
      lin::PersonFields{.number = 1, .sex = '2', .name = "NEW, ONE"});
  write_bytes("LNACLE.DB1.new-7-0", new1);
  write_bytes("LNACLE.DB2.new-7-0", "");
  write_bytes("LNACLE.DBJ", journal);
  try {
    lin::recover_interrupted_save();
  } catch (const std::exception&) {
    // Refused: nothing was followed, and the pair is not read.
    check(read_bytes("LNACLE.DB1") == sample1 &&
              read_bytes("LNACLE.DB2") == sample2,
          "a refused journal changed the pair");
    return;
  }
  const std::string db1 = read_bytes("LNACLE.DB1");
  const std::string db2 = read_bytes("LNACLE.DB2");
  check((db1 == sample1 && db2 == sample2) || (db1 == new1 && db2.empty()),
        "neither the old pair nor the new after a recovery");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    check(name == "LNACLE.DB1" || name == "LNACLE.DB2",
          "left after a recovery: " + name);
  }
  check_readable("a recovery");
}

// What is saved, not how durably, is under test.
const lin::EditOptions kUnsynced{.durability = lin::Durability::kUnsynced};

void undo_journal(const std::string& journal) {
  write_bytes("LNACLE.UND", journal);
  lin::undo_info();
  lin::undo_change(nullptr, kUnsynced);
  check_readable("an undo");
  const std::string before1 = read_bytes("LNACLE.DB1");
  const std::string before2 = read_bytes("LNACLE.DB2");
  lin::PersonEdit e;
  e.name = "FUZZ, ADDED";
  const lin::ChangeResult added = lin::add_person(e, kUnsynced);
  if (added.outcome != lin::EditOutcome::kDone) return;
  check(lin::undo_change(nullptr, kUnsynced).outcome == lin::EditOutcome::kDone,
        "an edit that cannot be taken back");
  check(read_bytes("LNACLE.DB1") == before1 &&
            read_bytes("LNACLE.DB2") == before2,
        "undo of an edit does not give back the files");
}

void undo_entry(const std::string& rest) {
  if (rest.size() < 2) return;
  const std::size_t split =
      static_cast<unsigned char>(rest[0]) |
      static_cast<std::size_t>(static_cast<unsigned char>(rest[1])) << 8;
  const std::string bytes = rest.substr(2);
  std::string db1 = bytes.substr(0, std::min(split, bytes.size()));
  std::string db2 = bytes.substr(db1.size());
  db1.resize(db1.size() / lin::kPersonRecordLength * lin::kPersonRecordLength);
  db2.resize(db2.size() / lin::kPlaceRecordLength * lin::kPlaceRecordLength);
  {
    lin::DatabaseLock lock;
    lin::journal_change(lock, {db1, db2},
                        lin::stored_image(lin::read_family(lock)),
                        "changed by the fuzzer", lin::Durability::kUnsynced);
  }
  const lin::ChangeResult r = lin::undo_change(nullptr, kUnsynced);
  check_readable("an undo of a planted entry");
  if (r.outcome == lin::EditOutcome::kDone) {
    check(read_bytes("LNACLE.DB1") == db1 && read_bytes("LNACLE.DB2") == db2,
          "an undo wrote other bytes than its entry holds");
  } else {
    check(read_bytes("LNACLE.DB1") == sample1 &&
              read_bytes("LNACLE.DB2") == sample2,
          "a refused undo changed the files");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("journals_fuzz", "lineacle-journals-fuzz", true);
  lin::write_sample_database(
      lin::build_sample_database(read_bytes(LINEACLE_SAMPLE_SOURCE),
                                 "sample_family.txt"),
      ".");
  sample1 = read_bytes("LNACLE.DB1");
  sample2 = read_bytes("LNACLE.DB2");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1 || size > 300000) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  start_afresh();
  switch (data[0] % 3) {
    case 0:
      save_journal(rest);
      break;
    case 1:
      undo_journal(rest);
      break;
    default:
      undo_entry(rest);
      break;
  }
  return 0;
}
