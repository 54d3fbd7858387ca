#include "print/print_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "console/descriptor_io.h"
#include "console/fatal_error.h"
#include "console/file_identity.h"
#include "console/file_replacement.h"
#include "console/files.h"
#include "db/database_files.h"
#include "print/printed_mark.h"

namespace lin {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

PrintError file_failure(const std::string& name, int errnum) {
  return PrintError(name + ": " + std::strerror(errnum));
}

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
                           Paper paper, const std::string& title) {
  try {
    OpenPrinterFile in(input);
    return print_part_to_pdf(in.fd, input, 0, output, paper, title);
  } catch (const FatalError& e) {
    throw PrintError(e.what());
  }
}

StreamSummary print_part_to_pdf(int fd, const std::string& input,
                                std::uint64_t from, const std::string& output,
                                Paper paper, const std::string& title) {
  struct stat in_stat {};
  struct stat out_stat {};
  if (::fstat(fd, &in_stat) == 0 && ::stat(output.c_str(), &out_stat) == 0 &&
      same_file(in_stat, out_stat)) {
    throw PrintError(output +
                     ": is the printer file itself; choose another "
                     "name for the PDF");
  }

  // The rename would put the PDF in the place of a file of a family
  // database, wherever that database is.
  if (is_database_file(output)) {
    throw PrintError(output +
                     ": is a file of the family database; choose another "
                     "name for the PDF");
  }

  try {
    ReplacementFile pdf(output);
    PdfRenderer renderer(pdf.fd(), paper,
                         title.empty()
                             ? std::filesystem::path(input).filename().string()
                             : title);
    PrinterStream printer;
    if (::lseek(fd, static_cast<off_t>(from), SEEK_SET) < 0) {
      throw file_failure(input, errno);
    }
    std::vector<char> buffer(kChunk);
    for (;;) {
      const ssize_t n = read_retrying(fd, buffer.data(), buffer.size());
      if (n < 0) throw file_failure(input, errno);
      if (n == 0) break;
      std::string_view bytes(buffer.data(), static_cast<std::size_t>(n));
      while (!bytes.empty()) {
        if (auto page = read_page(printer, bytes))
          draw(renderer, *page, output);
      }
    }
    if (auto page = finish_stream(printer)) draw(renderer, *page, output);
    try {
      renderer.finish();
    } catch (const PrintError& e) {
      throw PrintError(output + ": " + e.what());
    }
    pdf.commit(Durability::kSynced);
    return printer.summary;
  } catch (const FatalError& e) {
    throw PrintError(e.what());
  }
}

}  // namespace lin
