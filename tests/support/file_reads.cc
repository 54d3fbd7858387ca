#include "support/file_reads.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

namespace lin {

FileReads::FileReads() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0 || inotify_add_watch(fd_, ".", IN_OPEN | IN_CLOSE_WRITE) < 0)
    throw std::runtime_error(std::string("inotify: ") + std::strerror(errno));
}

FileReads::~FileReads() { close(fd_); }

void FileReads::take_events() {
  alignas(inotify_event) char buffer[1 << 16];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) return;
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      if (e->len > 0) {
        const std::string name = e->name;
        if (e->mask & IN_OPEN) ++opens_[name];
        if (e->mask & IN_CLOSE_WRITE) ++writes_[name];
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
}

int FileReads::of(const std::string& name) {
  take_events();
  return opens_[name] - writes_[name];
}

}  // namespace lin
