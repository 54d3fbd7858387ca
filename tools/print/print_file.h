// A printer file made into a PDF file: the stream read and drawn a page at a
// time, the PDF written whole or not at all. Shared by lineacle-print and
// the main menu's PRINT.
#pragma once

#include <string>

#include "print/pdf_renderer.h"
#include "print/printer_stream.h"

namespace lin {

// Renders the printer stream in the file INPUT as a PDF at OUTPUT. The PDF
// is written under a new temporary name beside OUTPUT (created exclusively),
// synced and renamed over it, so OUTPUT is either as it was or the whole new
// document. Memory stays within a few pages whatever the input's size.
// Returns what the stream held. Throws PrintError, naming the file, when
// INPUT cannot be read, OUTPUT is INPUT itself, no font is installed or the
// PDF cannot be written; then nothing is left behind.
StreamSummary print_to_pdf(const std::string& input, const std::string& output,
                           Paper paper);

// OUTPUT's default for INPUT: beside it, with the extension ".PDF" for an
// extension in capitals (LNACLE.PRN gives LNACLE.PDF), else ".pdf".
std::string default_pdf_name(const std::string& input);

}  // namespace lin
