#include "console/printer.h"

#include <cerrno>

#include "console/fatal_error.h"

namespace lin {

Printer::~Printer() { close(); }

void Printer::set_path(std::string path) {
  close();
  path_ = std::move(path);
}

void Printer::close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void Printer::write_bytes(std::string_view bytes) {
  if (file_ == nullptr) {
    file_ = std::fopen(path_.c_str(), "abe");
    if (file_ == nullptr) throw file_error(path_, errno);
  }
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() ||
      std::fflush(file_) != 0) {
    int err = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    throw file_error(path_, err);
  }
}

void Printer::printer_text(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    if (width_ != kPrinterNoWrap && column_ >= width_) {
      out += "\r\n";
      column_ = 0;
    }
    out.push_back(c);
    ++column_;
  }
  if (!out.empty()) write_bytes(out);
}

void Printer::printer_line(std::string_view text) {
  printer_text(text);
  write_bytes("\r\n");
  column_ = 0;
}

}  // namespace lin
