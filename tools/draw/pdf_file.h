// A PDF file put together in memory: numbered objects, streams compressed
// with Flate, and the cross-reference table and trailer that end it. It
// knows the file's syntax and nothing of what the pages show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lin {

class PdfFile {
 public:
  // A new object's number, for objects that refer to each other before
  // they are written.
  int reserve();
  // Object NUMBER is BODY (a dictionary, an array...).
  void set(int number, std::string body);
  // Object NUMBER is a stream of DATA, compressed, with ENTRIES (such as
  // "/Type /XObject") in its dictionary beside its length and filter.
  void set_stream(int number, std::string_view entries, std::string_view data);
  // The whole file, with ROOT as its catalogue and INFO as its document
  // information. REQUIRES: every reserved object was set.
  std::string finish(int root, int info) const;

 private:
  std::vector<std::string> objects_;  // by number - 1
};

// VALUE's four hexadecimal digits, as the codes of a hexadecimal string.
void put_pdf_hex4(std::string& out, unsigned value);

// TEXT (UTF-8) in UTF-16, big-endian, in hexadecimal digits.
void put_pdf_utf16(std::string& out, std::string_view text);

// TEXT (UTF-8) as a PDF text string: a literal for plain ASCII, else
// UTF-16 with its byte order mark, in hexadecimal.
std::string pdf_text_string(std::string_view text);

}  // namespace lin
