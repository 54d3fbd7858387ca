// A fresh temporary folder, removed with everything in it when the object
// goes. Unless made with kStayOutside it is the current folder while it
// lives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lin {

class TempFolder {
 public:
  enum Mode { kEnterFolder, kStayOutside };
  explicit TempFolder(Mode mode = kEnterFolder);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// A fresh temporary folder that lasts until the program ends, then goes
// with everything in it: for data a benchmark makes once and reuses.
std::string folder_until_exit();

// Whole contents of a file in the current folder ("" when missing).
std::string read_file(const std::string& name);
void write_file(const std::string& name, const std::string& bytes);
// TEXT cut into lines, each without its line feed or CR LF ending.
std::vector<std::string> lines_of(const std::string& text);

}  // namespace lin
