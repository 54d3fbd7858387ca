// The pieces of replacing a file whole: its bytes written to a temporary
// file beside it, synced, and renamed into its place, with nothing between
// the steps that can end the program.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <string_view>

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

// Writes all of BYTES to FD, again after EINTR. False with errno set when a
// write fails; a write that takes nothing counts as ENOSPC.
bool write_all(int fd, std::string_view bytes);

// The permissions a newly created file has: 0666 less the umask. A temporary
// file made by mkstemp (0600) is given these before it takes a file's name.
mode_t usual_file_mode();

// Syncs the folder that holds PATH ("." for a name without one), so that a
// rename into it lasts; best effort, as the rename itself is done.
void sync_folder_of(const std::string& path);

}  // namespace lin
