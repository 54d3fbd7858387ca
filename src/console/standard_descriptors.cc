#include "console/standard_descriptors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace lin {

namespace {

// The lowest free descriptor: an empty memory file that refuses writes, or
// /dev/null read-only where there is no such file.
int open_placeholder() {
  int fd = memfd_create("closed-stream", MFD_ALLOW_SEALING);
  if (fd >= 0) {
    if (fcntl(fd, F_ADD_SEALS,
              F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) == 0) {
      return fd;
    }
    close(fd);
  }
  return open("/dev/null", O_RDONLY);
}

}  // namespace

void ensure_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The ones below are open, so the placeholder takes FD itself.
    if (open_placeholder() != fd) _exit(1);
  }
}

}  // namespace lin
