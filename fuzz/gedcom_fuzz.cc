// libFuzzer target for the GEDCOM importer: the input is a GEDCOM file in
// any character set, which is decoded, read, resolved, reduced to a small
// record limit around a root the input picks, and built into records. Any
// crash, sanitizer report, endless run or record the charts would misread
// is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gedcom/charset.h"
#include "gedcom/gedcom_model.h"
#include "gedcom/gedcom_test_support.h"
#include "gedcom/kinship_select.h"
#include "gedcom/record_builder.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "gedcom_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  lin::DecodedText decoded = lin::decode_gedcom(bytes);
  std::string error;
  lin::GedcomModel model = lin::parse_gedcom(decoded.text, error);
  if (!error.empty()) {
    check(error.rfind("line ", 0) == 0 ||
              error == "the file holds no GEDCOM lines",
          "an error that names no line: " + error);
    return 0;
  }
  if (model.individuals.empty()) return 0;

  // A record limit and root the input steers, so that both the whole file
  // and the choice around a root are built.
  const std::uint8_t pick = size > 0 ? data[size - 1] : 0;
  const int root = pick % static_cast<int>(model.individuals.size());
  const int limit =
      pick & 1 ? lin::kMaxRecords : lin::kMaxRecordsPerPerson + pick % 40;
  lin::Selection selection = lin::select_individuals(model, root, limit);
  check(selection.records <= limit, "more records than the limit");
  check(selection.chosen[root], "the root left out");
  lin::BuiltDatabase db = lin::build_records(model, selection);
  check(db.counts.records == selection.records, "records miscounted");
  for (const std::string& fault : lin::database_faults(db.person_records)) {
    check(false, fault);
  }
  for (const std::string& place : db.place_records) {
    check(place.size() == 20, "a place record not 20 bytes");
    for (unsigned char c : place) {
      check(c >= 0x20 && c != 0x7F && c != 0xFF, "an unprintable place byte");
    }
  }
  return 0;
}
