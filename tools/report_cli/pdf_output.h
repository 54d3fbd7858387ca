// lineacle-report's --pdf: the printer stream of the run caught in a
// temporary file and handed to lineacle-print, which renders it as the PDF.
// lineacle-report stays a small program; the renderer, with its font and
// PDF libraries, is lineacle-print's alone.
#pragma once

#include <cstdio>
#include <string>

#include "console/file_replacement.h"

namespace lin {

// A new, empty temporary file for the printer stream (in TMPDIR, else
// /tmp), removed when the object goes, when the program exits and when a
// signal ends it. Throws FatalError when none can be made.
class PrinterCapture {
 public:
  PrinterCapture();
  PrinterCapture(const PrinterCapture&) = delete;
  PrinterCapture& operator=(const PrinterCapture&) = delete;

  const std::string& path() const { return file_.path(); }

 private:
  TemporaryFile file_;
};

// Renders the printer stream in CAPTURE as the PDF file PDF, titled TITLE
// (UTF-8), with lineacle-print from the folder of this program, which ends
// too if this program is ended meanwhile. Returns 0 when it is written;
// otherwise 1, with what went wrong on ERR.
int print_capture_as_pdf(const PrinterCapture& capture, const std::string& pdf,
                         const std::string& title, std::FILE* err);

}  // namespace lin
