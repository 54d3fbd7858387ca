// Replacing a file whole: its new bytes streamed into a temporary file
// beside it and renamed into its place, so that a reader finds the old file
// or the new one, never a part. Every temporary file is registered while it
// exists, so that a normal exit and every signal that ends the program
// remove it; one left by a kill that cannot be caught (SIGKILL, a power cut)
// carries its writer's process number in its name, and the next replacement
// of the same file sweeps it away.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>

// Those who stream into a replacement's fd() write with write_all.
#include "console/descriptor_io.h"

namespace lin {

// Signals that would end the program mid-way (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) wait while this lives.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// The permissions a newly created file has: 0666 less the umask. A temporary
// file (made 0600) is given these before it takes a file's name.
mode_t usual_file_mode();

// Syncs the folder that holds PATH ("." for a name without one), so that a
// rename into it lasts; best effort, as the rename itself is done.
void sync_folder_of(const std::string& path);

// How far a commit goes before it returns.
enum class Durability {
  kSynced,    // the bytes and the new name are on the disk (fsync of the
              // file, then of its folder): they survive a power cut
  kUnsynced,  // left to the system's own writing back: for measuring what a
              // write costs besides the disk
};

// The name of a temporary file of TARGET: "TARGET.new-PID-N", beside it.
// A recovery that finds one knows what it was for and who made it. Every
// temporary file of the package is named so.
std::string temporary_name(const std::string& target, pid_t pid, long n);
// "TARGET.new-PID-" for this process: a TemporaryFile's prefix for a
// temporary file of TARGET.
std::string temporary_prefix(const std::string& target);

// True when ENTRY (a name in a folder, no folder part) is a temporary file
// of the file NAME (no folder part either) in the form temporary_name
// gives. *PID, when given, receives the process number of its writer.
bool is_temporary_of(std::string_view entry, std::string_view name,
                     pid_t* pid = nullptr);

// Removes the temporary files of TARGET whose writer has ended (a program
// killed where it could not clean up); those of a running program stay.
// Best effort: a file that cannot be removed is left.
void remove_stale_temporaries(const std::string& target);

// A new file under a name of its own, made exclusively (so never through a
// link left in its place) with permissions 0600, and removed when this
// goes, when the program exits and when a signal ends it (SIGINT, SIGTERM,
// SIGHUP, SIGQUIT, SIGPIPE; a signal the program ignores stays ignored,
// and one it handles is handled after the removal). A child process that
// inherits the registration never removes the file.
class TemporaryFile {
 public:
  // Makes PREFIX followed by a number as a new file; the number is bumped
  // until the name is free. Throws FatalError naming SHOWN (the file this
  // temporary stands for) when no file can be made.
  TemporaryFile(const std::string& prefix, const std::string& shown);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }
  // Open for writing until close().
  int fd() const { return fd_; }

  // Closes the file, keeping it. False with errno set on a failure (an
  // error of a delayed write).
  bool close();
  // Gives the file the usual permissions (0666 less the umask), syncs it
  // as DURABILITY says and closes it: it is ready to take a file's name.
  // False with errno set on a failure.
  bool finish(Durability durability);
  // The file is no longer removed: it has been renamed or handed on.
  void release();

 private:
  std::string path_;
  int fd_ = -1;
  int slot_ = -1;
};

// The new version of the file TARGET, written as a stream and put in
// TARGET's place by commit(); until then TARGET is untouched, and a
// replacement that is destroyed, or whose program exits or is ended by a
// signal, before its commit leaves nothing behind.
//
// TARGET may be missing, a regular file, or a symbolic link (the link
// itself is replaced, what it points to is not). A folder, a FIFO, a
// device or a socket is refused: replacing it with a regular file would
// change what the name is for.
class ReplacementFile {
 public:
  // Checks TARGET, removes its stale temporary files and makes the
  // temporary file beside it. Throws FatalError "TARGET: why" when TARGET
  // is not replaceable or no file can be made beside it.
  explicit ReplacementFile(std::string target);
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;

  const std::string& target() const { return target_; }
  // The temporary file, open for writing until commit().
  int fd() const { return temporary_.fd(); }

  // Appends BYTES. Throws FatalError "TARGET: why" when they cannot be
  // written (a full disk); the temporary file then goes with this object.
  void write(std::string_view bytes);

  // Gives the temporary file TARGET's name, with the usual permissions
  // (0666 less the umask), synced as DURABILITY says. With REPLACE false a
  // TARGET that is there (of any kind, also one that appeared meanwhile)
  // stays as it is, and the answer is false; otherwise true. Throws
  // FatalError "TARGET: why" on a failure, when TARGET is still the old
  // file (or still missing). Call it at most once.
  bool commit(Durability durability, bool replace = true);

 private:
  std::string target_;
  TemporaryFile temporary_;
};

// Writes BYTES as the file PATH through a ReplacementFile, committed as
// DURABILITY says.
enum class FileWriteOutcome {
  kWritten,
  kExists,  // nothing written: the file is there and replace is off
  kFailed,  // nothing written: message says why; an old file is unchanged
};

struct FileWriteResult {
  FileWriteOutcome outcome = FileWriteOutcome::kWritten;
  std::string message;  // "PATH: reason", for every outcome but kWritten
};

// Without REPLACE an existing PATH (of any kind) is left alone, also when
// it appears while the bytes are written ("PATH already exists"); with it,
// PATH is replaced as ReplacementFile replaces it.
FileWriteResult write_file_atomically(
    const std::string& path, std::string_view bytes, bool replace,
    Durability durability = Durability::kSynced);

}  // namespace lin
