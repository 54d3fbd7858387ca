#include "gedcom/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "console/descriptor_io.h"

namespace lin {

namespace {

std::string too_large(const std::string& path, std::size_t max_bytes) {
  return path + ": too large to import (more than " +
         std::to_string(max_bytes >> 20) + " MiB)";
}

}  // namespace

MappedFile::MappedFile(MappedFile&& other) noexcept {
  *this = std::move(other);
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this == &other) return *this;
  close();
  mapped_ = other.mapped_;
  size_ = other.size_;
  read_ = std::move(other.read_);
  data_ = mapped_ ? other.data_ : read_.data();
  other.data_ = nullptr;
  other.size_ = 0;
  other.mapped_ = false;
  return *this;
}

MappedFile::~MappedFile() { close(); }

void MappedFile::close() {
  if (mapped_ && size_ > 0) munmap(const_cast<char*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  mapped_ = false;
  read_.clear();
  read_.shrink_to_fit();
}

bool MappedFile::open(const std::string& path, std::size_t max_bytes,
                      std::string& error) {
  close();
  // Opened without waiting: a FIFO that nobody writes to would hold the
  // open for ever. Reads wait as usual, and end at once when there is no
  // writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    auto size = static_cast<std::size_t>(st.st_size);
    if (size > max_bytes) {
      ::close(fd);
      error = too_large(path, max_bytes);
      return false;
    }
    if (size == 0) {
      ::close(fd);
      return true;
    }
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) {
      ::close(fd);
      madvise(p, size, MADV_SEQUENTIAL);
      data_ = static_cast<const char*>(p);
      size_ = size;
      mapped_ = true;
      return true;
    }
  }
  // Not a regular file, or one that cannot be mapped: read it up to the
  // limit, since a device may never end.
  const bool whole = read_to_end(fd, read_, max_bytes);
  const int err = errno;
  ::close(fd);
  if (!whole) {
    read_.clear();
    error = err == EFBIG ? too_large(path, max_bytes)
                         : path + ": " + std::strerror(err);
    return false;
  }
  data_ = read_.data();
  size_ = read_.size();
  return true;
}

bool MappedFile::adopt(int fd, const std::string& name, std::string& error) {
  close();
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = name + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  auto size = static_cast<std::size_t>(st.st_size);
  if (size > 0) {
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      error = name + ": " + std::strerror(errno);
      ::close(fd);
      return false;
    }
    madvise(p, size, MADV_SEQUENTIAL);
    data_ = static_cast<const char*>(p);
    size_ = size;
    mapped_ = true;
  }
  ::close(fd);
  return true;
}

void MappedFile::release_before(std::size_t end) {
  if (!mapped_) return;
  long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  std::size_t whole = std::min(end, size_) / static_cast<std::size_t>(page) *
                      static_cast<std::size_t>(page);
  if (whole > 0) madvise(const_cast<char*>(data_), whole, MADV_DONTNEED);
}

}  // namespace lin
