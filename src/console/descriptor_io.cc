#include "console/descriptor_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lin {

namespace {

constexpr std::size_t kChunk = 1 << 16;

}  // namespace

ssize_t read_retrying(int fd, void* buffer, std::size_t count) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

ssize_t read_fully_at(int fd, off_t offset, void* buffer, std::size_t count) {
  char* into = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd, into + done, count - done,
                              offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool read_to_end(int fd, std::string& out, std::size_t limit) {
  // A regular file is read into room of its size and one byte more, which
  // finds its end (or that it grew): it is never copied as the string grows.
  std::size_t room = kChunk;
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    room = static_cast<std::size_t>(st.st_size) + 1;
  }
  const std::size_t start = out.size();
  std::size_t got = start;
  for (;;) {
    if (got == out.size()) {
      // Room for one byte past the limit at most, so that more is seen.
      const std::size_t left = limit - (got - start);
      out.resize(got + (left < room ? left + 1 : room));
      room = kChunk;
    }
    const ssize_t n = read_retrying(fd, out.data() + got, out.size() - got);
    if (n <= 0) {
      const int err = errno;
      out.resize(got);
      errno = err;
      return n == 0;
    }
    got += static_cast<std::size_t>(n);
    if (got - start > limit) {
      out.resize(got);
      errno = EFBIG;
      return false;
    }
  }
}

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace lin
