#include "print/print_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "console/file_replacement.h"
#include "gedcom/database_writer.h"

namespace lin {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

PrintError file_failure(const std::string& name, int errnum) {
  return PrintError(name + ": " + std::strerror(errnum));
}

// A file descriptor closed on every way out.
struct Fd {
  int fd = -1;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// The temporary file until it is renamed into place.
struct Temporary {
  std::string path;
  ~Temporary() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

void draw(PdfRenderer& renderer, const PrintedPage& page,
          const std::string& output) {
  try {
    renderer.draw_page(page);
  } catch (const PrintError& e) {
    throw PrintError(output + ": " + e.what());
  }
}

}  // namespace

std::string default_pdf_name(const std::string& input) {
  std::filesystem::path path(input);
  const std::string ext = path.extension().string();
  bool capitals = ext.size() > 1;
  for (std::size_t i = 1; i < ext.size(); ++i) {
    if (!std::isupper(static_cast<unsigned char>(ext[i]))) capitals = false;
  }
  path.replace_extension(capitals ? ".PDF" : ".pdf");
  return path.string();
}

StreamSummary print_to_pdf(const std::string& input, const std::string& output,
                           Paper paper) {
  // The rename would put the PDF in the family database's place, wherever
  // that database is.
  const std::string name = std::filesystem::path(output).filename().string();
  if (name == kIndividualsFileName || name == kPlaceFileName) {
    throw PrintError(output +
                     ": is a file of the family database; choose another "
                     "name for the PDF");
  }
  Fd in;
  in.fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (in.fd < 0) throw file_failure(input, errno);
  struct stat in_stat {};
  struct stat out_stat {};
  if (::fstat(in.fd, &in_stat) == 0 && ::stat(output.c_str(), &out_stat) == 0 &&
      in_stat.st_dev == out_stat.st_dev && in_stat.st_ino == out_stat.st_ino) {
    throw PrintError(output +
                     ": is the printer file itself; choose another "
                     "name for the PDF");
  }

  Temporary temporary;
  std::string pattern = output + ".XXXXXX";
  Fd out;
  out.fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (out.fd < 0) throw file_failure(output, errno);
  temporary.path = pattern;
  ::fchmod(out.fd, usual_file_mode());

  PdfRenderer renderer(out.fd, paper,
                       std::filesystem::path(input).filename().string());
  PrinterStream printer;
  std::vector<char> buffer(kChunk);
  for (;;) {
    ssize_t n = ::read(in.fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw file_failure(input, errno);
    if (n == 0) break;
    std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
    while (!bytes.empty()) {
      if (auto page = read_page(printer, bytes)) draw(renderer, *page, output);
    }
  }
  if (auto page = finish_stream(printer)) draw(renderer, *page, output);
  try {
    renderer.finish();
  } catch (const PrintError& e) {
    throw PrintError(output + ": " + e.what());
  }
  if (::fsync(out.fd) != 0) throw file_failure(output, errno);
  const int fd = out.fd;
  out.fd = -1;
  if (::close(fd) != 0) throw file_failure(output, errno);
  if (::rename(temporary.path.c_str(), output.c_str()) != 0) {
    throw file_failure(output, errno);
  }
  temporary.path.clear();
  sync_folder_of(output);
  return printer.summary;
}

}  // namespace lin
