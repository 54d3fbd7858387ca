#include "console/program_launcher.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "console/descriptor_io.h"

namespace lin {

namespace {

// Reads both pipes until both are closed, so neither stream can fill and
// stop the child.
void read_both(int out_fd, int err_fd, std::string& out, std::string& err) {
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* into[2] = {&out, &err};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read_retrying(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

void close_pair(int fds[2]) {
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace

std::string program_folder() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    if (length == 0) errno = ENOENT;
    return "";
  }
  std::string path(self, static_cast<std::size_t>(length));
  path.resize(path.rfind('/') + 1);
  return path;
}

std::string program_beside_this_one(const std::string& name) {
  const std::string folder = program_folder();
  return folder.empty() ? folder : folder + name;
}

std::string program_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/bin:/usr/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = folders.find(':', start);
    std::string folder = folders.substr(start, end - start);
    if (folder.empty()) folder = ".";
    const std::string file = folder + "/" + name;
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(file.c_str(), X_OK) == 0) {
      return file;
    }
    if (end == std::string::npos) return "";
    start = end + 1;
  }
}

ProgramRun run_program(const std::string& path,
                       const std::vector<std::string>& args,
                       ProgramOutput output) {
  ProgramRun run;
  if (path.empty() || ::access(path.c_str(), X_OK) != 0) {
    run.error = path.empty() ? ENOENT : errno;
    return run;
  }
  std::vector<std::string> words = {path.substr(path.rfind('/') + 1)};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  const bool kept = output == ProgramOutput::kKept;
  // The child's exec closes the report pipe; a failed exec writes its
  // errno there first, so a start that failed is told from a program that
  // ran and failed.
  int report[2], out[2] = {-1, -1}, err[2] = {-1, -1};
  if (::pipe2(report, O_CLOEXEC) != 0) {
    run.error = errno;
    return run;
  }
  if (kept && (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)) {
    run.error = errno;
    close_pair(report);
    if (out[0] >= 0) close_pair(out);
    return run;
  }
  std::fflush(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) _exit(127);
    const int none = ::open("/dev/null", O_RDONLY);
    if (none >= 0) ::dup2(none, 0);
    if (kept) {
      ::dup2(out[1], 1);
      ::dup2(err[1], 2);
    }
    ::execv(path.c_str(), argv.data());
    const int failed = errno;
    write_all(report[1],
              std::string_view(reinterpret_cast<const char*>(&failed),
                               sizeof failed));
    _exit(127);
  }
  const int fork_error = errno;
  ::close(report[1]);
  if (kept) {
    ::close(out[1]);
    ::close(err[1]);
    if (pid > 0) read_both(out[0], err[0], run.output, run.errors);
    ::close(out[0]);
    ::close(err[0]);
  }
  if (pid < 0) {
    ::close(report[0]);
    run.error = fork_error;
    return run;
  }
  int exec_error = 0;
  const bool exec_failed =
      read_retrying(report[0], &exec_error, sizeof exec_error) ==
      static_cast<ssize_t>(sizeof exec_error);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (exec_failed) {
    run.error = exec_error;
    return run;
  }
  run.started = true;
  if (WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  }
  return run;
}

ProgramRun run_program_beside(const std::string& name,
                              const std::vector<std::string>& args) {
  const std::string path = program_beside_this_one(name);
  if (path.empty()) {
    ProgramRun run;
    run.error = errno;
    return run;
  }
  return run_program(path, args, ProgramOutput::kKept);
}

}  // namespace lin
