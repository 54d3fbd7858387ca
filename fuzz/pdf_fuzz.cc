// libFuzzer target for the PDF renderer: the input is a printer stream,
// made into a PDF through the replacement file as lineacle-print makes it,
// on each paper in turn (the input's first byte chooses). Any crash,
// sanitizer report, failure to write, document that is not a whole PDF
// (its header, and its end after the last page) or page count other than
// the stream's, or temporary file left behind is a finding.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "console/message_text.h"
#include "fuzz_work_folder.h"
#include "print/print_file.h"

namespace {

void check(bool ok, const std::string& what) {
  if (!ok) {
    std::fprintf(stderr, "pdf_fuzz: %s\n", what.c_str());
    std::abort();
  }
}

std::string read_bytes(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The /Count of the document's page tree: the number of pages it holds.
long page_count(const std::string& pdf) {
  long most = -1;
  for (std::size_t at = pdf.find("/Count "); at != std::string::npos;
       at = pdf.find("/Count ", at + 1)) {
    most = std::max(most, std::strtol(pdf.c_str() + at + 7, nullptr, 10));
  }
  return most;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lin::make_fuzz_work_folder("pdf_fuzz", "lineacle-pdf-fuzz", true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1 || size > 65536) return 0;
  const lin::Paper papers[] = {lin::Paper::kFanfold, lin::Paper::kLetter,
                               lin::Paper::kA4};
  const lin::Paper paper = papers[data[0] % 3];
  {
    std::ofstream prn("LNACLE.PRN", std::ios::binary | std::ios::trunc);
    prn.write(reinterpret_cast<const char*>(data + 1),
              static_cast<std::streamsize>(size - 1));
  }
  lin::StreamSummary summary;
  try {
    // A title from the stream's own bytes, made fit as lineacle-print
    // makes --title fit.
    const std::string title(reinterpret_cast<const char*>(data),
                            std::min<std::size_t>(size, 40));
    summary = lin::print_to_pdf("LNACLE.PRN", "LNACLE.PDF", paper,
                                lin::escaped_for_message(title));
  } catch (const lin::PrintError& e) {
    check(false, std::string("not printed: ") + e.what());
  }
  const std::string pdf = read_bytes("LNACLE.PDF");
  check(pdf.rfind("%PDF-", 0) == 0, "no PDF header");
  check(
      pdf.size() > 6 && pdf.find("%%EOF", pdf.size() - 7) != std::string::npos,
      "the PDF does not end");
  check(page_count(pdf) == std::max(1L, summary.pages),
        "the page count is not the stream's");
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    check(name == "LNACLE.PRN" || name == "LNACLE.PDF",
          "a file left behind: " + name);
  }
  return 0;
}
