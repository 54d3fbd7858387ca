// The line printer: a byte stream appended to a file (LNACLE.PRN in the
// current folder by default), which the user sends to a real printer with
// their spooler. Control codes pass unchanged; lines end with CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace lin {

inline constexpr int kPrinterNoWrap = 255;

class Printer {
 public:
  explicit Printer(std::string path) : path_(std::move(path)) {}
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // After WIDTH characters on one printer line a line end is inserted; 255
  // means never.
  void set_printer_width(int width) { width_ = width; }
  int printer_width() const { return width_; }
  // Sends text without a line end. The file is opened on first output;
  // failures throw FatalError naming it.
  void printer_text(std::string_view text);
  // Sends text and a line end.
  void printer_line(std::string_view text);
  void set_path(std::string path);
  const std::string& path() const { return path_; }
  void close();

 private:
  void write_bytes(std::string_view bytes);

  std::string path_;
  std::FILE* file_ = nullptr;
  int width_ = 150;
  int column_ = 0;
};

}  // namespace lin
