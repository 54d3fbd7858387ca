// Writing a whole file so that it is either there complete or not at all:
// the bytes go to a new temporary file beside it, are synced to the disk,
// and the temporary file is renamed to the file's name.
#pragma once

#include <string>
#include <string_view>

namespace lin {

enum class FileWriteOutcome {
  kWritten,
  kExists,  // nothing written: the file is there and replace is off
  kFailed,  // nothing written: message says why; an old file is unchanged
};

struct FileWriteResult {
  FileWriteOutcome outcome = FileWriteOutcome::kWritten;
  std::string message;  // "PATH: reason", for every outcome but kWritten
};

// Writes BYTES as the file PATH. Without REPLACE an existing PATH (of any
// kind) is left alone, also when it appears while the bytes are written;
// with it, a file is replaced (a symbolic link itself, not what it points
// to) but a folder is not. The temporary file is made with O_EXCL, removed
// on failure, and signals that end the program wait until it is gone or
// renamed. The new file has the usual permissions (0666 less the umask).
FileWriteResult write_file_atomically(const std::string& path,
                                      std::string_view bytes, bool replace);

}  // namespace lin
