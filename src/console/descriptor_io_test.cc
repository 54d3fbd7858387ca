#include "console/descriptor_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include "support/temp_folder.h"

namespace lin {
namespace {

std::atomic<int> interruptions{0};

extern "C" void count_interruption(int) { ++interruptions; }

TEST(ReadToEnd, ReadsUpToTheLimitAndSaysWhenThereIsMore) {
  TempFolder folder;
  write_file("file", "abcdef");
  struct Case {
    const char* what;
    std::size_t limit;
    bool whole;
    std::string read;
  } cases[] = {
      {"under the limit", 10, true, "abcdef"},
      {"at the limit", 6, true, "abcdef"},
      {"over the limit", 4, false, "abcde"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = open("file", O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string out = "kept:";
    errno = 0;
    EXPECT_EQ(read_to_end(fd, out, c.limit), c.whole);
    EXPECT_EQ(errno, c.whole ? 0 : EFBIG);
    EXPECT_EQ(out, "kept:" + c.read);
    close(fd);
  }
}

// A signal that interrupts a read waiting on a pipe is no end of it: the
// read goes on and gets what comes after.
TEST(ReadToEnd, GoesOnAfterASignalInterruptsIt) {
  struct sigaction counting {
  }, previous{};
  counting.sa_handler = count_interruption;  // no SA_RESTART: reads fail
  sigemptyset(&counting.sa_mask);
  ASSERT_EQ(sigaction(SIGUSR1, &counting, &previous), 0);
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  interruptions = 0;
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    while (interruptions < 3) {
      pthread_kill(reader, SIGUSR1);
      std::this_thread::yield();
    }
    EXPECT_TRUE(write_all(pipe_fds[1], "after the signals"));
    close(pipe_fds[1]);
  });
  std::string out;
  EXPECT_TRUE(read_to_end(pipe_fds[0], out, 1000));
  writer.join();
  close(pipe_fds[0]);
  sigaction(SIGUSR1, &previous, nullptr);
  EXPECT_EQ(out, "after the signals");
}

TEST(ReadFullyAt, ReadsFromTheOffsetAndStopsOnlyAtTheEnd) {
  TempFolder folder;
  write_file("file", "0123456789");
  const int fd = open("file", O_RDONLY);
  ASSERT_GE(fd, 0);
  char buffer[8] = {};
  EXPECT_EQ(read_fully_at(fd, 2, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "2345");
  EXPECT_EQ(read_fully_at(fd, 7, buffer, 8), 3);
  EXPECT_EQ(std::string(buffer, 3), "789");
  close(fd);
  EXPECT_EQ(read_fully_at(fd, 0, buffer, 1), -1);
  EXPECT_EQ(errno, EBADF);
}

}  // namespace
}  // namespace lin
