// libFuzzer target for the GEDCOM importer, driven as the programs drive it:
// the input is written as a GEDCOM file (in any character set), imported in
// steps (begin, continue, finish, which writes LNACLE.DB1 and LNACLE.DB2)
// of parts small enough for a small input to cross several,
// and the written database is read back with full validation, loaded as
// the charts load it and walked by two charts. Any crash, sanitizer report,
// endless run, unsound database or message that names no cause is a
// finding.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "charts/family_group.h"
#include "charts/pedigree.h"
#include "db/database.h"
#include "family/family_database.h"
#include "fuzz_platform.h"
#include "fuzz_work_folder.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/import.h"
#include "gedcom/kinship_select.h"
#include "state.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "gedcom_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The importer writes the database in the current folder.
  lin::make_fuzz_work_folder("gedcom_fuzz", "lineacle-gedcom-fuzz", true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::FILE* f = std::fopen("in.ged", "wb");
  check(f != nullptr, "cannot write the GEDCOM file");
  if (size > 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  std::filesystem::remove("LNACLE.DB1");
  std::filesystem::remove("LNACLE.DB2");

  lin::ImportJob job;
  job.options.gedcom_path = "in.ged";
  job.options.replace = true;
  // A root the input steers: none, an identifier, or a part of a name.
  const std::uint8_t pick = size > 0 ? data[size - 1] : 0;
  if (pick % 3 == 1) job.options.root = "@I" + std::to_string(pick % 7) + "@";
  if (pick % 3 == 2) job.options.root = "a";
  // Parts as small as 64 bytes, so that a small input is read and converted
  // in many steps, with room made for the rest after the first, as a file
  // of many megabytes is.
  const std::uint8_t shape = size > 1 ? data[size - 2] : 0;
  if (shape % 4 != 0)
    job.options.part_bytes = std::size_t{16} << (2 * (shape % 4));
  if (shape & 4) job.options.convert_in_memory_up_to = 0;
  // A converted text is at most three times as long as its bytes.
  const std::size_t most_steps = 3 * size / job.options.part_bytes + 16;
  if (lin::begin_import(job)) {
    std::size_t steps = 0;
    while (lin::continue_import(job)) {
      check(++steps < most_steps, "reading without end");
      const int percent = lin::import_percent(job);
      check(percent >= 0 && percent <= 100, "a share outside 0-100");
    }
    // The search for the default root agrees with measuring every line.
    if (!job.done && job.parse && !job.parse->model.individuals.empty() &&
        job.parse->model.individuals.size() <= 300) {
      const lin::GedcomModel& m = job.parse->model;
      lin::LargestLine expected{0, -1};
      for (std::size_t i = 0; i < m.individuals.size(); ++i) {
        const long line = lin::direct_line_size(m, static_cast<int>(i));
        if (line > expected.size) expected = {static_cast<int>(i), line};
      }
      const lin::LargestLine found = lin::largest_direct_line(m);
      check(found.person == expected.person && found.size == expected.size,
            "the largest direct line is not the one measured largest");
    }
    lin::finish_import(job);
  }
  const lin::ImportResult& result = job.result;
  if (result.outcome != lin::ImportOutcome::kImported) {
    check(!result.message.empty(), "a failure without a message");
    check(result.message.find('\n') == std::string::npos,
          "a message of more than one line");
    check(result.outcome != lin::ImportOutcome::kWriteFailed,
          "the database could not be written: " + result.message);
    check((result.outcome == lin::ImportOutcome::kRootAmbiguous) ==
              !result.candidates.empty(),
          "candidates for a root that is not ambiguous, or none");
    for (const std::string& line : result.candidates) {
      check(line.find('\n') == std::string::npos, "a candidate that breaks");
    }
    return 0;
  }
  for (const std::string& line : lin::summary_lines(result.summary)) {
    check(line.find('\n') == std::string::npos, "a summary line that breaks");
  }

  // What was written is a sound database, read as the editor reads it...
  lin::FamilyDatabase db;
  try {
    db = lin::read_family();
  } catch (const lin::FamilyFileError& e) {
    check(false, std::string("an unsound database: ") + e.what());
  }
  check(!db.people.empty(), "an import that wrote nobody");
  check(db.people.size() <= 999, "more than 999 records");
  for (const std::string& fault :
       lin::database_faults(lin::encode_person_records(db))) {
    check(false, fault);
  }

  // ...and as the charts read it.
  lin::FuzzPlatform platform;
  lin::State s(platform);
  lin::load_database(s);
  check(s.people.person_count == static_cast<int>(db.people.size()),
        "the charts load another count than was written");
  s.settings.selected_person = 1 + pick % s.people.person_count;
  s.settings.selected_name = s.people.person_name[s.settings.selected_person];
  s.settings.dates_on = "Y";
  s.settings.pause_on = "N";
  s.settings.generations_text = "8";
  lin::pedigree_chart(s);
  lin::family_group_sheet(s);
  return 0;
}
