// A file's bytes in memory for one pass of reading: a regular file is
// mapped (its pages cost memory only while they are read, and can be given
// back once read), anything else (a pipe, a device) is read whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lin {

class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  ~MappedFile();

  // Opens PATH. False, with ERROR ("PATH: what is wrong"), when it cannot
  // be read or holds more than MAX_BYTES.
  bool open(const std::string& path, std::size_t max_bytes, std::string& error);

  // Maps the regular file open on FD, which it takes over (closes). False,
  // with ERROR, when it cannot be mapped.
  bool adopt(int fd, const std::string& name, std::string& error);

  // The bytes; they stay where they are until the object is closed or
  // destroyed, whatever is moved.
  std::string_view bytes() const { return {data_, size_}; }

  // Gives back the memory of the bytes before END that have been read: a
  // mapped page is read again from the file when it is touched after this.
  void release_before(std::size_t end);

  void close();

 private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::string read_;  // the bytes of a file that is not mapped
};

}  // namespace lin
