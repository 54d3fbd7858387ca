// How often the files of the current folder are opened to be read, as the
// kernel sees it (inotify), so that a test can tell how many times a screen
// reads the database.
#pragma once

#include <map>
#include <string>

namespace lin {

class FileReads {
 public:
  // Counts from now on.
  FileReads();
  ~FileReads();
  FileReads(const FileReads&) = delete;
  FileReads& operator=(const FileReads&) = delete;

  // How many opens of NAME (in the current folder) wrote nothing, since
  // this was made.
  int of(const std::string& name);

 private:
  void take_events();

  int fd_ = -1;
  std::map<std::string, int> opens_;
  std::map<std::string, int> writes_;
};

}  // namespace lin
