// A printer file made into a PDF file: the stream read and drawn a page at a
// time, the PDF written whole or not at all. Shared by lineacle-print and
// the main menu's PRINT.
#pragma once

#include <cstdint>
#include <string>

#include "print/pdf_renderer.h"
#include "print/printer_stream.h"

namespace lin {

// Renders the printer stream in the file INPUT as a PDF at OUTPUT, titled
// TITLE (the name of INPUT when empty). The PDF is written as a
// ReplacementFile, synced, so OUTPUT is either as it was or the whole new
// document, and an interrupt or a termination leaves nothing behind.
// Memory stays within a few pages whatever the input's size. Returns what
// the stream held. Throws PrintError, naming the file, when INPUT cannot be
// read or is not a regular file (a FIFO is refused, not waited on), OUTPUT
// is INPUT itself, the name of a file of a family database (in any folder)
// or not a regular file, no font is installed or the PDF cannot be
// written; then nothing is left behind.
StreamSummary print_to_pdf(const std::string& input, const std::string& output,
                           Paper paper, const std::string& title = "");

// The same for the part of the printer file INPUT, open at FD
// (open_printer_file), from the offset FROM to its end: what the charts sent
// since an earlier print. The summary's bytes say where the part ended.
StreamSummary print_part_to_pdf(int fd, const std::string& input,
                                std::uint64_t from, const std::string& output,
                                Paper paper, const std::string& title = "");

// OUTPUT's default for INPUT: beside it, with the extension ".PDF" for an
// extension in capitals (LNACLE.PRN gives LNACLE.PDF), else ".pdf".
std::string default_pdf_name(const std::string& input);

}  // namespace lin
