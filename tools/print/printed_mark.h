// Where the last print of a family folder's printer file ended, so that the
// next one prints only what the charts sent since. The charts only ever
// append to LNACLE.PRN; a mark beside it (LNACLE.PRM) records the file, the
// offset the print reached and a checksum of the bytes just before it. A
// printer file that was emptied, replaced or rewritten since no longer
// matches its mark, and is printed whole: nothing unprinted is skipped.
// Needs no drawing library: the main menu uses it itself.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

namespace lin {

// Opens the printer file INPUT to read, without waiting: anything but a
// regular file (a FIFO with no writer would block the open for ever) is
// refused with FatalError "INPUT: why", as is a file that cannot be opened.
// The descriptor is the caller's to close.
int open_printer_file(const std::string& input);

// A printer file open to read (open_printer_file), with what fstat says of
// it, closed when this goes.
struct OpenPrinterFile {
  explicit OpenPrinterFile(const std::string& input);
  ~OpenPrinterFile();
  OpenPrinterFile(const OpenPrinterFile&) = delete;
  OpenPrinterFile& operator=(const OpenPrinterFile&) = delete;

  int fd = -1;
  struct stat st {};
};

// True when INPUT is a family folder's printer file (named LNACLE.PRN, in
// small or capital letters): only such a file has a mark.
bool has_printed_mark(const std::string& input);

// The mark of the printer file INPUT: LNACLE.PRM beside it.
std::string printed_mark_name(const std::string& input);

enum class MarkFound {
  kNone,     // no print of it is recorded
  kChanged,  // emptied, replaced or rewritten since the last print
  kMatches,
};

struct UnprintedPart {
  std::uint64_t start = 0;  // where no print has covered the file from
  MarkFound mark = MarkFound::kNone;
};

// The part of INPUT, open at FD as FILE (fstat), that no print has covered:
// from the end its mark records when the mark is of this file and the bytes
// before that end are those printed; else the whole file.
UnprintedPart unprinted_part(const std::string& input, int fd,
                             const struct stat& file);

// Records that INPUT, open at FD as FILE, has been printed up to END.
// False with MESSAGE set ("LNACLE.PRM: why") when the mark cannot be
// written; the next print then starts where the old mark says, or at 0.
bool record_printed(const std::string& input, int fd, const struct stat& file,
                    std::uint64_t end, std::string* message);

enum class AfreshOutcome {
  kEmptied,
  kUnprinted,  // left as it was: something was sent since the last print
  kFailed,     // left as it was: message says why
};

struct Afresh {
  AfreshOutcome outcome = AfreshOutcome::kEmptied;
  std::string message;  // "INPUT: why", for kFailed
};

// Empties the printer file INPUT in place (the charts go on appending to the
// same file), when its mark says every byte of it has been printed. The mark
// goes first, so an interruption between the two prints the file whole next
// time rather than skip anything.
Afresh start_printer_file_afresh(const std::string& input);

}  // namespace lin
