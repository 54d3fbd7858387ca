// Printed pages drawn into a PDF document, the way the line printer would
// have put them on paper: every code page 437 character with its own glyph
// in a monospaced font found through fontconfig, each at its exact place on
// the form. Draws page by page; nothing of a page is kept once it is drawn.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "print/printer_stream.h"

namespace lin {

// The sheet the form goes on. kFanfold is the 8.5 x 11 inch continuous
// paper the stream was made for: the 8-inch line centred across it, the
// top of the form at the top of the sheet, as the tractor feeds it. kLetter
// and kA4 are cut sheets: the same 8 x 11 inch text area, scaled down to fit
// a quarter inch inside every edge (which most printers can reach) and
// centred.
enum class Paper { kFanfold, kLetter, kA4 };

// The font is missing, or the document could not be made or written.
class PrintError : public std::runtime_error {
 public:
  explicit PrintError(const std::string& line) : std::runtime_error(line) {}
};

class PdfRenderer {
 public:
  // Starts a document written to FD (which stays the caller's), titled
  // TITLE. Throws PrintError when no monospaced font is installed.
  PdfRenderer(int fd, Paper paper, const std::string& title);
  ~PdfRenderer();
  PdfRenderer(const PdfRenderer&) = delete;
  PdfRenderer& operator=(const PdfRenderer&) = delete;

  // Draws PAGE as the next page of the document. Throws PrintError with the
  // system's error text when a write to FD has failed.
  void draw_page(const PrintedPage& page);

  // Writes the rest of the document. Throws PrintError with the system's
  // error text when any write to FD failed (a full disk).
  void finish();

  // The font's file, for the record.
  const std::string& font_file() const;

 private:
  struct Document;
  std::unique_ptr<Document> doc_;
};

}  // namespace lin
