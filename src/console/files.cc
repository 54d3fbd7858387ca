#include "console/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>

#include "console/cp437.h"
#include "console/descriptor_io.h"
#include "console/fatal_error.h"
#include "console/file_identity.h"

namespace lin {

namespace {

// Records per cached block: four blocks hold a whole individuals file.
constexpr long kBlockRecords = 256;

// What a file that is not a regular one is, for the message that refuses it.
const char* kind_of(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

FatalError not_regular_file_error(const std::string& name, mode_t mode) {
  std::string kind = kind_of(mode);
  if (kind == "not a regular file") return FatalError(name + ": " + kind);
  return FatalError(name + ": " + kind + ", not a regular file");
}

int open_regular_file(const std::string& name, int flags, bool create) {
  flags |= O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  for (;;) {
    int fd = ::open(name.c_str(), flags);
    if (fd < 0 && errno == ENOENT && create) {
      // Made here and now, never through a link someone left in its place.
      fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
      if (fd < 0 && errno == EEXIST) continue;
    }
    if (fd < 0) {
      const int err = errno;
      struct stat st;
      if (::lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        throw not_regular_file_error(name, st.st_mode);
      }
      throw file_error(name, err);
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
      const int err = errno;
      ::close(fd);
      throw file_error(name, err);
    }
    if (!S_ISREG(st.st_mode)) {
      ::close(fd);
      throw not_regular_file_error(name, st.st_mode);
    }
    // Opened without waiting (a FIFO would have blocked); reads and writes
    // of a regular file wait as usual.
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
      const int err = errno;
      ::close(fd);
      throw file_error(name, err);
    }
    return fd;
  }
}

FatalError file_error(const std::string& name, int errnum) {
  return FatalError(name + ": " + std::strerror(errnum));
}

namespace {

FileStamp stamp_of(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL +
              st.st_mtim.tv_nsec};
}

}  // namespace

FileStamp file_stamp(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return {};
  return stamp_of(st);
}

RecordFile::~RecordFile() { close(); }

void RecordFile::open(const std::string& name, int record_length, bool create) {
  assert(record_length > 0);
  close();
  name_ = name;
  record_length_ = record_length;
  next_ = 1;
  stamp_ = {};
  buffer_.assign(record_length_, '\0');
  struct stat status;
  if (!create && ::lstat(name.c_str(), &status) != 0 && errno == ENOENT) return;
  int fd = open_regular_file(name, O_RDONLY, create);
  if (::fstat(fd, &status) != 0) {
    const int err = errno;
    ::close(fd);
    throw file_error(name, err);
  }
  fd_ = fd;
  stamp_ = stamp_of(status);
  const long size = static_cast<long>(status.st_size);
  records_ = (size + record_length_ - 1) / record_length_;
  blocks_.clear();
  buffer_.assign(record_length_, '\0');
}

void RecordFile::read_bytes(long first, long records, std::string& out) {
  const std::size_t size = static_cast<std::size_t>(records * record_length_);
  out.assign(size, '\0');
  const off_t offset =
      static_cast<off_t>(first - 1) * static_cast<off_t>(record_length_);
  // Past the end of the file the rest stays zero bytes.
  if (read_fully_at(fd_, offset, out.data(), size) < 0) {
    throw file_error(name_, errno);
  }
}

const std::string& RecordFile::block(long index) {
  const std::size_t at = static_cast<std::size_t>(index);
  if (at >= blocks_.size()) blocks_.resize(at + 1);
  if (blocks_[at].empty()) {
    read_bytes(index * kBlockRecords + 1, kBlockRecords, blocks_[at]);
  }
  return blocks_[at];
}

const std::string& RecordFile::read(long n) {
  next_ = n + 1;
  // Beyond the end as the file was opened: zero bytes, and nothing cached.
  if (fd_ < 0 || n < 1 || n > records_) {
    buffer_.assign(record_length_, '\0');
    return buffer_;
  }
  const std::string& cached = block((n - 1) / kBlockRecords);
  buffer_.assign(cached,
                 static_cast<std::size_t>((n - 1) % kBlockRecords) *
                     static_cast<std::size_t>(record_length_),
                 static_cast<std::size_t>(record_length_));
  return buffer_;
}

const std::string& RecordFile::read_next() { return read(next_); }

std::string RecordFile::contents() {
  std::string bytes;
  if (fd_ < 0) return bytes;
  // One read from the descriptor opened, which no later save changes (a
  // save puts another file in its place): the records read after are the
  // same bytes, with no copy kept of them meanwhile.
  const std::size_t size = static_cast<std::size_t>(stamp_.size);
  bytes.resize(size);
  const ssize_t got = read_fully_at(fd_, 0, bytes.data(), size);
  if (got < 0) throw file_error(name_, errno);
  // Past an end cut short since the open, zero bytes, as the records read.
  std::fill(bytes.begin() + got, bytes.end(), '\0');
  return bytes;
}

bool RecordFile::still_named() const {
  struct stat opened, named;
  return fd_ >= 0 && ::fstat(fd_, &opened) == 0 &&
         ::lstat(name_.c_str(), &named) == 0 && same_file(opened, named);
}

std::string RecordFile::field(int start, int width) const {
  if (start < 1 || start > static_cast<int>(buffer_.size())) return {};
  return buffer_.substr(start - 1, width);
}

void RecordFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  records_ = 0;
  stamp_ = {};
  blocks_.clear();
}

TextFile::~TextFile() { close(); }

void TextFile::open_mode(const std::string& name, const char* mode) {
  close();
  const bool input = mode[0] == 'r';
  const bool append = mode[0] == 'a';
  int fd = open_regular_file(
      name, input ? O_RDONLY : O_WRONLY | (append ? O_APPEND : 0), !input);
  // Emptied only once it is known to be the regular file itself.
  if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    throw file_error(name, err);
  }
  std::FILE* f = ::fdopen(fd, mode);
  if (f == nullptr) {
    const int err = errno;
    ::close(fd);
    throw file_error(name, err);
  }
  file_ = f;
  owned_ = true;
  flush_each_line_ = true;
  name_ = name;
}

void TextFile::open_output(const std::string& name) { open_mode(name, "wb"); }
void TextFile::open_append(const std::string& name) { open_mode(name, "ab"); }
void TextFile::open_input(const std::string& name) { open_mode(name, "rb"); }

void TextFile::attach(std::FILE* stream, const std::string& name) {
  close();
  file_ = stream;
  owned_ = false;
  flush_each_line_ = false;
  name_ = name;
}

void TextFile::flush() {
  if (file_ == nullptr) return;
  errno = 0;
  if (std::fflush(file_) != 0) {
    int err = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    throw file_error(name_, err);
  }
}

void TextFile::write_line(std::string_view text) {
  if (file_ == nullptr) return;
  std::string converted;
  if (utf8_) {
    converted = cp437_to_utf8(text);
    text = converted;
  }
  errno = 0;
  bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() &&
            std::fwrite(line_end_.data(), 1, line_end_.size(), file_) ==
                line_end_.size() &&
            (!flush_each_line_ || std::fflush(file_) == 0);
  if (!ok) {
    int err = errno != 0 ? errno : EIO;
    std::clearerr(file_);
    throw file_error(name_, err);
  }
}

std::string TextFile::read_line(std::size_t max_length) {
  std::string line;
  if (file_ == nullptr) return line;
  int c;
  while ((c = std::getc(file_)) != EOF && c != '\n') {
    if (line.size() < max_length) line.push_back(static_cast<char>(c));
  }
  if (std::ferror(file_)) throw file_error(name_, errno != 0 ? errno : EIO);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool TextFile::at_end() {
  if (file_ == nullptr) return true;
  int c = std::getc(file_);
  if (c == EOF) return true;
  std::ungetc(c, file_);
  return false;
}

void TextFile::close() {
  if (file_ != nullptr && owned_) {
    std::fclose(file_);
  } else if (file_ != nullptr) {
    std::fflush(file_);
  }
  file_ = nullptr;
  owned_ = false;
}

}  // namespace lin
