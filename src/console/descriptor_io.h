// Reading and writing an open file, again whenever a signal interrupts a
// call (EINTR), so that a handled signal never passes for the end of a
// file or a failure.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lin {

// One read of at most COUNT bytes into BUFFER: the bytes read, 0 at the
// end, -1 with errno set on a failure.
ssize_t read_retrying(int fd, void* buffer, std::size_t count);

// COUNT bytes of FD from OFFSET on into BUFFER, fewer only where the file
// ends: the bytes read, or -1 with errno set on a failure.
ssize_t read_fully_at(int fd, off_t offset, void* buffer, std::size_t count);

// The rest of FD appended to OUT, at most LIMIT bytes in all. False with
// errno set on a failure, or with EFBIG when there is more than LIMIT
// (OUT then holds what was read).
bool read_to_end(int fd, std::string& out, std::size_t limit);

// Writes all of BYTES to FD. False with errno set when a write fails; a
// write that takes nothing counts as ENOSPC.
bool write_all(int fd, std::string_view bytes);

}  // namespace lin
