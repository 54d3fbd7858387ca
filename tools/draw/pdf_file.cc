#include "draw/pdf_file.h"

#include <zlib.h>

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "console/utf8.h"

namespace lin {

namespace {

void put_integer(std::string& out, long long n) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, result.ptr);
}

// Flate at a fast level: a fan chart's content (numbers and operators)
// shrinks to a third at a fifth of the cost of zlib's default level, which
// makes it only a sixth smaller again.
std::string deflated(std::string_view data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), 2) != Z_OK) {
    throw std::runtime_error("zlib cannot compress the PDF");
  }
  out.resize(size);
  return out;
}

}  // namespace

void put_pdf_hex4(std::string& out, unsigned value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out += kDigits[(value >> shift) & 0xF];
  }
}

void put_pdf_utf16(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = next_utf8(text, &i);
    if (code >= 0x10000) {
      const char32_t v = code - 0x10000;
      put_pdf_hex4(out, 0xD800 + (v >> 10));
      put_pdf_hex4(out, 0xDC00 + (v & 0x3FF));
    } else {
      put_pdf_hex4(out, code);
    }
  }
}

std::string pdf_text_string(std::string_view text) {
  bool plain = true;
  for (char c : text) {
    plain = plain && c >= 0x20 && c < 0x7F;
  }
  if (plain) {
    std::string out = "(";
    for (char c : text) {
      if (c == '(' || c == ')' || c == '\\') out += '\\';
      out += c;
    }
    return out + ")";
  }
  std::string out = "<FEFF";
  put_pdf_utf16(out, text);
  return out + ">";
}

int PdfFile::reserve() {
  objects_.emplace_back();
  return static_cast<int>(objects_.size());
}

void PdfFile::set(int number, std::string body) {
  objects_[number - 1] = std::move(body);
}

void PdfFile::set_stream(int number, std::string_view entries,
                         std::string_view data) {
  const std::string packed = deflated(data);
  std::string body = "<< ";
  body += entries;
  if (!entries.empty()) body += ' ';
  body += "/Filter /FlateDecode /Length ";
  put_integer(body, static_cast<long long>(packed.size()));
  body += " >>\nstream\n";
  body += packed;
  body += "\nendstream";
  objects_[number - 1] = std::move(body);
}

std::string PdfFile::finish(int root, int info) const {
  std::size_t size = 64;
  for (const std::string& o : objects_) size += o.size() + 40;
  std::string out;
  out.reserve(size);
  // The second line's bytes above 127 tell a reader the file is binary.
  out += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  offsets.reserve(objects_.size());
  for (std::size_t k = 0; k < objects_.size(); ++k) {
    offsets.push_back(out.size());
    put_integer(out, static_cast<long long>(k + 1));
    out += " 0 obj\n";
    out += objects_[k];
    out += "\nendobj\n";
  }
  const std::size_t xref = out.size();
  out += "xref\n0 ";
  put_integer(out, static_cast<long long>(objects_.size() + 1));
  out += "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    out += line;
  }
  out += "trailer\n<< /Size ";
  put_integer(out, static_cast<long long>(objects_.size() + 1));
  out += " /Root ";
  put_integer(out, root);
  out += " 0 R /Info ";
  put_integer(out, info);
  out += " 0 R >>\nstartxref\n";
  put_integer(out, static_cast<long long>(xref));
  out += "\n%%EOF\n";
  return out;
}

}  // namespace lin
