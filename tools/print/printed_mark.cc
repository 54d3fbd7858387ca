#include "print/printed_mark.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "console/descriptor_io.h"
#include "console/fatal_error.h"
#include "console/file_identity.h"
#include "console/file_replacement.h"
#include "console/files.h"
#include "console/text.h"
#include "db/database_files.h"

namespace lin {

namespace {

constexpr char kMarkHeading[] = "lineacle printed mark 1";
constexpr std::size_t kChunk = 64 * 1024;

struct Mark {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t end = 0;
  std::uint64_t check = 0;
};

// FNV-1a over the bytes of FD before END, all of them: a printer file
// emptied and filled again matches only when it holds the very bytes that
// were printed. False when they cannot be read (the file is shorter).
bool checksum_before(int fd, std::uint64_t end, std::uint64_t* check) {
  std::vector<char> bytes(kChunk);
  std::uint64_t hash = 14695981039346656037ull;
  for (std::uint64_t at = 0; at < end;) {
    const std::size_t length =
        static_cast<std::size_t>(std::min<std::uint64_t>(end - at, kChunk));
    if (read_fully_at(fd, static_cast<off_t>(at), bytes.data(), length) !=
        static_cast<ssize_t>(length)) {
      return false;
    }
    for (std::size_t i = 0; i < length; ++i) {
      hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    }
    at += length;
  }
  *check = hash;
  return true;
}

// The mark of INPUT, when there is one that reads as a mark.
bool read_mark(const std::string& input, Mark* mark) {
  std::FILE* f = std::fopen(printed_mark_name(input).c_str(), "re");
  if (f == nullptr) return false;
  char heading[64] = {};
  const int got = std::fscanf(f,
                              "%63[^\n]\nfile %" SCNu64 " %" SCNu64
                              "\nend %" SCNu64 "\ncheck %" SCNx64 "\n",
                              heading, &mark->device, &mark->inode, &mark->end,
                              &mark->check);
  std::fclose(f);
  return got == 5 && std::string_view(heading) == kMarkHeading;
}

}  // namespace

int open_printer_file(const std::string& input) {
  const int fd =
      ::open(input.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw file_error(input, errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw file_error(input, err);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    if (S_ISDIR(st.st_mode)) throw file_error(input, EISDIR);
    throw not_regular_file_error(input, st.st_mode);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

OpenPrinterFile::OpenPrinterFile(const std::string& input)
    : fd(open_printer_file(input)) {
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw file_error(input, err);
  }
}

OpenPrinterFile::~OpenPrinterFile() { ::close(fd); }

bool has_printed_mark(const std::string& input) {
  // As is_database_file: on a file system that ignores case, lnacle.prn is
  // LNACLE.PRN.
  return to_ascii_lower(std::filesystem::path(input).filename().string()) ==
         to_ascii_lower(kPrinterFileName);
}

std::string printed_mark_name(const std::string& input) {
  return (std::filesystem::path(input).parent_path() / kPrintedMarkFileName)
      .string();
}

UnprintedPart unprinted_part(const std::string& input, int fd,
                             const struct stat& file) {
  Mark mark;
  if (!has_printed_mark(input) || !read_mark(input, &mark)) return {};
  UnprintedPart changed{0, MarkFound::kChanged};
  if (mark.device != static_cast<std::uint64_t>(file.st_dev) ||
      mark.inode != static_cast<std::uint64_t>(file.st_ino) ||
      mark.end > static_cast<std::uint64_t>(file.st_size)) {
    return changed;
  }
  std::uint64_t check = 0;
  if (!checksum_before(fd, mark.end, &check) || check != mark.check) {
    return changed;
  }
  return {mark.end, MarkFound::kMatches};
}

bool record_printed(const std::string& input, int fd, const struct stat& file,
                    std::uint64_t end, std::string* message) {
  std::uint64_t check = 0;
  const std::string name = printed_mark_name(input);
  if (!checksum_before(fd, end, &check)) {
    *message = name + ": the printer file changed while it was printed";
    return false;
  }
  char text[160];
  std::snprintf(text, sizeof text,
                "%s\nfile %" PRIu64 " %" PRIu64 "\nend %" PRIu64
                "\ncheck %016" PRIx64 "\n",
                kMarkHeading, static_cast<std::uint64_t>(file.st_dev),
                static_cast<std::uint64_t>(file.st_ino), end, check);
  const FileWriteResult written = write_file_atomically(name, text, true);
  if (written.outcome != FileWriteOutcome::kWritten) {
    *message = written.message;
    return false;
  }
  return true;
}

Afresh start_printer_file_afresh(const std::string& input) {
  Afresh afresh;
  struct stat st {};
  try {
    OpenPrinterFile file(input);
    st = file.st;
    if (unprinted_part(input, file.fd, st).start !=
        static_cast<std::uint64_t>(st.st_size)) {
      return {AfreshOutcome::kUnprinted, ""};
    }
  } catch (const FatalError& e) {
    return {AfreshOutcome::kFailed, e.what()};
  }
  const std::string mark = printed_mark_name(input);
  if (::unlink(mark.c_str()) != 0 && errno != ENOENT) {
    return {AfreshOutcome::kFailed, file_error(mark, errno).what()};
  }
  sync_folder_of(mark);
  // In place, not replaced: a chart module that holds the file open goes on
  // appending to the file of this name. Only the file just checked is
  // emptied, not one put in its place meanwhile.
  const int out =
      ::open(input.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (out < 0) return {AfreshOutcome::kFailed, file_error(input, errno).what()};
  struct stat now {};
  if (::fstat(out, &now) != 0 || !same_file(now, st)) {
    ::close(out);
    return {AfreshOutcome::kUnprinted, ""};
  }
  if (::ftruncate(out, 0) != 0) {
    const int err = errno;
    ::close(out);
    return {AfreshOutcome::kFailed, file_error(input, err).what()};
  }
  ::close(out);
  return afresh;
}

}  // namespace lin
