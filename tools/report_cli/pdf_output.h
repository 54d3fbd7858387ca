// lineacle-report's --pdf: the printer stream of the run caught in a
// temporary file and handed to lineacle-print, which renders it as the PDF.
// lineacle-report stays a small program; the renderer, with its font and
// PDF libraries, is lineacle-print's alone.
#pragma once

#include <cstdio>
#include <string>

namespace lin {

// A new, empty temporary file for the printer stream, removed when the
// object goes. Throws FatalError when none can be made.
class PrinterCapture {
 public:
  PrinterCapture();
  ~PrinterCapture();
  PrinterCapture(const PrinterCapture&) = delete;
  PrinterCapture& operator=(const PrinterCapture&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Renders the printer stream in CAPTURE as the PDF file PDF with
// lineacle-print from the folder of this program. Returns 0
// when it is written; otherwise 1, with what went wrong on ERR.
int print_capture_as_pdf(const PrinterCapture& capture, const std::string& pdf,
                         std::FILE* err);

}  // namespace lin
