// What the tests read back from a PDF, through poppler's own tools: the
// page count and size from pdfinfo, and the text of each page rebuilt from
// the word boxes pdftotext finds, column by column.
#pragma once

#include <string>
#include <vector>

namespace lin {

// Runs ARGV (a program found on the PATH and its arguments, no shell) and
// returns what it wrote to standard output; its exit status in STATUS.
std::string run_and_read(const std::vector<std::string>& argv,
                         int* status = nullptr);

struct PdfInfo {
  int pages = 0;
  std::string page_size;  // as pdfinfo gives it: "612 x 792 pts (letter)"
  std::string title;
};
PdfInfo pdf_info(const std::string& pdf);

// A line of text found on a page: its top in points from the top of the
// sheet, and its characters (UTF-8) at their columns, each word placed at
// its distance from LEFT divided by its own character width.
struct PdfLine {
  double top = 0;
  std::string text;
};
// The lines of page PAGE (from 1), top to bottom. pdftotext -layout guesses
// columns from font sizes and merges or splits blanks between words; word
// boxes place every character exactly. LEFT is the left edge of the text
// area on the sheet: a quarter inch on fanfold and A4 paper.
std::vector<PdfLine> pdf_page_lines(const std::string& pdf, int page,
                                    double left = 18);
std::vector<std::string> texts(const std::vector<PdfLine>& lines);

// LINES as a page shows them: blanks at their ends dropped and empty lines
// left out, since nothing marks them on the page.
std::vector<std::string> as_printed(std::vector<std::string> lines);

}  // namespace lin
