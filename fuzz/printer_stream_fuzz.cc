// libFuzzer target for the printer-stream interpreter: the input is a
// printer file, fed in pieces whose size its first byte chooses, as reads of
// a file would cut it. Every page handed out must lie on the form: lines top
// to bottom within its length, every run inside the carriage, no page over
// its character limit, and the counts in the summary true.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "print/printer_stream.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "printer_stream_fuzz: %s\n", what);
    std::abort();
  }
}

void check_page(const lin::PrintedPage& page) {
  int previous = -1;
  std::size_t characters = 0;
  for (const lin::PrintedLine& line : page.lines) {
    check(line.y > previous, "lines out of order");
    check(line.y + lin::kEightLinesPerInch <= lin::kFormLength,
          "a line below the form");
    check(!line.runs.empty(), "a line with nothing on it");
    previous = line.y;
    for (const lin::PrintedRun& run : line.runs) {
      const int pitch =
          run.condensed ? lin::kCondensedPitch : lin::kNormalPitch;
      check(!run.text.empty(), "an empty run");
      check(run.x >= 0 && run.x + static_cast<int>(run.text.size()) * pitch <=
                              lin::kCarriageWidth,
            "a run outside the carriage");
      for (char c : run.text) {
        const auto b = static_cast<unsigned char>(c);
        check(b >= 32 && b != 127, "a control byte printed");
      }
      characters += run.text.size();
    }
  }
  check(characters <= lin::kMaxPageCharacters, "a page over its limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::size_t piece = size > 0 ? 1 + data[0] % 64 : 1;
  std::string_view stream(reinterpret_cast<const char*>(data), size);
  lin::PrinterStream printer;
  long pages = 0;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    std::string_view rest = stream.substr(at, piece);
    while (!rest.empty()) {
      if (auto page = lin::read_page(printer, rest)) {
        check_page(*page);
        ++pages;
      }
    }
  }
  if (auto page = lin::finish_stream(printer)) {
    check_page(*page);
    ++pages;
  }
  check(pages >= 1, "no page at all");
  check(printer.summary.pages == pages, "the page count is wrong");
  check(printer.summary.bytes == static_cast<long long>(size),
        "bytes left unread");
  return 0;
}
