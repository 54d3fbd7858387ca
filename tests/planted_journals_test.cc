// Journals planted in the database folder, or left damaged: the save journal
// LNACLE.DBJ, the undo journal LNACLE.UND and their temporary files. Every
// program that finds one says what is wrong in one line and ends with status
// 1; nothing is written from a journal that does not hold up, and nothing is
// written through a link in a journal's place.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/person_records.h"
#include "support/process_run.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

namespace fs = std::filesystem;

void make_family() {
  make_individuals_file({
      {.number = 1, .sex = '1', .spouse = 2, .name = "Ash, John"},
      {.number = 2, .sex = '2', .spouse = 1, .name = "Bell, Mary"},
  });
  make_place_file({"Leeds"});
}

int line_count(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

// The undo journal's fingerprints, computed here from the format rather than
// by the code under test: 64-bit FNV-1a.
std::uint64_t fnv(const std::string& bytes,
                  std::uint64_t h = 14695981039346656037ULL) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

std::string hex(std::uint64_t f) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(f));
  return text;
}

std::string database_fingerprint(const std::string& db1,
                                 const std::string& db2) {
  return hex(fnv(std::to_string(db1.size()) + ":" + db1 + db2));
}

// An entry saying that the change NAME turned DB1 and DB2 into the files
// of the current folder; LENGTHS replaces the header's three lengths when
// given.
std::string undo_entry(const std::string& name, const std::string& db1,
                       const std::string& db2, std::string lengths = "") {
  if (lengths.empty())
    lengths = std::to_string(name.size()) + " " + std::to_string(db1.size()) +
              " " + std::to_string(db2.size());
  return "LNUNDO1 " + lengths + " " + database_fingerprint(db1, db2) + " " +
         database_fingerprint(read_file("LNACLE.DB1"),
                              read_file("LNACLE.DB2")) +
         " " + hex(fnv(name + db1 + db2)) + "\n" + name + db1 + db2;
}

TEST(PlantedJournals, AnEmptySaveJournalStopsEveryProgramWithOneLine) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
  };
  const Case cases[] = {
      {LINEACLE_EXPORT_PATH, {}},
      {LINEACLE_EDIT_PATH, {"show", "1"}},
      {LINEACLE_EDIT_PATH, {"add", "--name", "Cole, Jane"}},
      {LINEACLE_EDIT_PATH, {"undo"}},
      {LINEACLE_REPORT_PATH, {"pedigree", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " +
                 (c.args.empty() ? "" : c.args[0]));
    TempFolder folder;
    make_family();
    const std::string db1 = read_file("LNACLE.DB1");
    write_file("LNACLE.DBJ", "");
    ProcessRun r = run_process(c.program, c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("LNACLE.DBJ: not a complete save journal"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(read_file("LNACLE.DB1"), db1);
    EXPECT_TRUE(fs::exists("LNACLE.DBJ"));
  }
}

TEST(PlantedJournals, AnInterruptedSaveIsFinishedAndSaidInOneLine) {
  struct Case {
    const char* program;
    std::vector<std::string> args;
    const char* name;
  };
  const Case cases[] = {
      {LINEACLE_EDIT_PATH, {"show", "1"}, "lineacle-edit"},
      {LINEACLE_EDIT_PATH, {"add", "--name", "Cole, Jane"}, "lineacle-edit"},
      {LINEACLE_EXPORT_PATH, {}, "lineacle-export"},
      {LINEACLE_REPORT_PATH, {"pedigree", "1"}, "lineacle-report"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    make_family();
    // A save that had committed when it was killed: its journal and both
    // temporary files are there.
    const std::string db1 =
        make_person_record({.number = 1, .sex = '2', .name = "Cole, Ann"});
    write_file("LNACLE.DB1.new-7-0", db1);
    write_file("LNACLE.DB2.new-7-0", "");
    write_file("LNACLE.DBJ",
               "lineacle save 1\nLNACLE.DB1.new-7-0 82\n"
               "LNACLE.DB2.new-7-0 0\nend\n");
    ProcessRun r = run_process(c.program, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              std::string(c.name) +
                  ": finished an interrupted save of LNACLE.DB1 and "
                  "LNACLE.DB2: the new database is in place\n");
    EXPECT_FALSE(fs::exists("LNACLE.DBJ"));
    EXPECT_NE(read_file("LNACLE.DB1").find("Cole, Ann"), std::string::npos);
  }
}

TEST(PlantedJournals, AnUndoEntryThatDoesNotHoldUpIsNeverActedOn) {
  struct Case {
    const char* what;
    std::string (*journal)();
    const char* says;
  };
  const Case cases[] = {
      {"a length with a sign",
       [] {
         return undo_entry("changed 1", std::string(82, 'x'), "", "-10 82 0");
       },
       "LNACLE.UND"},
      {"lengths whose sum passes 2^64",
       [] {
         return undo_entry("changed 1", std::string(82, 'x'), "",
                           "18446744073709551615 83 0");
       },
       "LNACLE.UND"},
      {"a well-formed entry whose database is unsound: record 1 numbered 7",
       [] {
         std::string db1 = make_person_record({.number = 7, .name = "Ash"});
         return undo_entry("changed 1 Ash", db1, "");
       },
       "LNACLE.UND"},
      {"a well-formed entry whose database names a missing parent",
       [] {
         std::string db1 =
             make_person_record({.number = 1, .father = 5, .name = "Ash"});
         return undo_entry("changed 1 Ash", db1, "");
       },
       "LNACLE.UND"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    make_family();
    const std::string db1 = read_file("LNACLE.DB1");
    const std::string db2 = read_file("LNACLE.DB2");
    write_file("LNACLE.UND", c.journal());
    ProcessRun r = run_process(LINEACLE_EDIT_PATH, {"undo"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(line_count(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(read_file("LNACLE.DB1"), db1);
    EXPECT_EQ(read_file("LNACLE.DB2"), db2);
    // The database stays readable and editable.
    EXPECT_EQ(run_process(LINEACLE_EDIT_PATH, {"show", "1"}).status, 0);
  }
}

TEST(PlantedJournals, ASoundUndoEntryPutsBackItsBytes) {
  // The check of the entries above refuses only what does not hold up.
  TempFolder folder;
  make_family();
  const std::string before =
      make_person_record({.number = 1, .sex = '2', .name = "Cole, Jane"});
  write_file("LNACLE.UND", undo_entry("added 1 Cole, Jane", before, ""));
  ProcessRun r = run_process(LINEACLE_EDIT_PATH, {"undo"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "took back: added 1 Cole, Jane\n");
  EXPECT_EQ(read_file("LNACLE.DB1"), before);
  EXPECT_EQ(read_file("LNACLE.DB2"), "");
}

TEST(PlantedJournals, NoJournalIsReadOrWrittenThroughALinkOrAFifo) {
  struct Case {
    const char* what;
    void (*plant)();
    const char* says;
  };
  const Case cases[] = {
      {"a link to another file",
       [] { fs::create_symlink("victim", "LNACLE.UND"); },
       "LNACLE.UND: a symbolic link, not a regular file"},
      {"a FIFO, which would block",
       [] { ASSERT_EQ(mkfifo("LNACLE.UND", 0600), 0); },
       "LNACLE.UND: a FIFO, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"add", "--name", "Cole, Jane"},
          std::vector<std::string>{"undo"}}) {
      SCOPED_TRACE(args[0]);
      TempFolder folder;
      make_family();
      const std::string db1 = read_file("LNACLE.DB1");
      write_file("victim", "precious");
      c.plant();
      ProcessRun r = run_process(LINEACLE_EDIT_PATH, args);
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(line_count(r.err), 1) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
      EXPECT_EQ(read_file("victim"), "precious");
      EXPECT_EQ(read_file("LNACLE.DB1"), db1);
    }
  }
}

TEST(PlantedJournals, TemporariesOfKilledSavesAreSwept) {
  TempFolder folder;
  make_family();
  for (const char* left : {"LNACLE.UND.new-4242", "LNACLE.UND.new-4242-0",
                           "LNACLE.DBJ.new-4242-0"})
    write_file(left, "half written");
  write_file("LNACLE.UND.new-notes", "not ours");
  ProcessRun r = run_process(LINEACLE_EDIT_PATH, {"show", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LNACLE.DB1", "LNACLE.DB2",
                                             "LNACLE.UND.new-notes"}));
}

}  // namespace
}  // namespace lin
