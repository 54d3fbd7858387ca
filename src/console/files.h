// The two kinds of file the program uses: fixed-length record files read by
// record number (the database) and text files of lines (the report file).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lin {

// Opens NAME with FLAGS (O_RDONLY, O_WRONLY...), which must be a regular
// file: a symbolic link, a folder, a FIFO or a device in its place is
// refused with FatalError naming it and what it is, without waiting on it
// or following it. A missing file is created (exclusively, so never through
// a link) when CREATE is set. Other failures throw FatalError naming NAME.
int open_regular_file(const std::string& name, int flags, bool create);

class FatalError;

// The refusal of NAME, which is not a regular file but what MODE (from
// lstat or fstat) says: "NAME: a FIFO, not a regular file".
FatalError not_regular_file_error(const std::string& name, mode_t mode);

// Which file a name led to: device, inode, size and the time of its last
// change (all 0 when there was none). Every save puts a new file in place,
// so a name leading to a file of the same stamp leads to the same bytes (an
// inode number given again to a later file comes with a later time).
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long changed_ns = 0;
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file PATH leads to now (a link itself, not followed);
// all 0 when there is none.
FileStamp file_stamp(const std::string& path);

// A file of fixed-length records numbered from 1, opened read-only. A read
// beyond the end fills the buffer with zero bytes (a short last record is
// completed with zero bytes). Records are read from the file a block at a
// time and kept until the file is closed or reopened: nothing changes the
// database files while the program has them open, so a change made to the
// file meanwhile is seen only after reopening it.
class RecordFile {
 public:
  RecordFile() = default;
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  // Opens NAME (creating it empty when missing) for reading: it must be a
  // regular file (open_regular_file). Throws FatalError on failure. Without
  // CREATE a missing file is left missing and this closed, reading zero
  // bytes with a stamp of all 0.
  void open(const std::string& name, int record_length, bool create = true);
  // Record n into the buffer; the next-record position becomes n + 1.
  // Record numbers below 1 read as zero bytes.
  const std::string& read(long n);
  // The record at the next-record position (1 after opening).
  const std::string& read_next();
  // Characters [start, start + width) of the buffer, start counted from 1.
  std::string field(int start, int width) const;
  const std::string& buffer() const { return buffer_; }
  // Closing a file that is not open does nothing.
  void close();
  bool is_open() const { return fd_ >= 0; }
  // True while the open file is still the one its name leads to: false
  // once another file has been renamed into its place.
  bool still_named() const;
  const std::string& name() const { return name_; }
  // The file as it was opened.
  const FileStamp& stamp() const { return stamp_; }
  // The whole file as it was opened, byte for byte (a short last record
  // as short), in one read. Throws FatalError when the read fails.
  std::string contents();

 private:
  // RECORDS records from record FIRST on into OUT, zero bytes past the end.
  void read_bytes(long first, long records, std::string& out);
  // Block INDEX of the cache (records from INDEX * kBlockRecords + 1 on),
  // read from the file the first time it is needed.
  const std::string& block(long index);

  int fd_ = -1;
  int record_length_ = 0;
  long next_ = 1;
  long records_ = 0;  // records in the file when opened, a short last one too
  FileStamp stamp_;
  std::string name_;
  std::string buffer_;
  std::vector<std::string> blocks_;  // by index; empty until read
};

// A text file of lines, each written with a line end (CR LF unless set
// otherwise). Every written line is flushed at once, so a killed program
// loses nothing already written. Write errors throw FatalError.
class TextFile {
 public:
  TextFile() = default;
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Each open takes only a regular file (open_regular_file): a link, a
  // folder, a FIFO or a device named NAME is refused, never followed,
  // emptied or waited on.
  void open_output(const std::string& name);  // truncates or creates
  void open_append(const std::string& name);  // creates when missing
  void open_input(const std::string& name);
  // Writes to a stream the file does not own (standard output, say). Lines
  // are then flushed only by flush(), not one by one.
  void attach(std::FILE* stream, const std::string& name);
  // Sends what is buffered on; throws FatalError when that fails.
  void flush();
  void set_line_end(std::string line_end) { line_end_ = std::move(line_end); }
  // Writes lines as UTF-8 rather than as the code page 437 bytes they hold.
  void set_utf8(bool utf8) { utf8_ = utf8; }

  void write_line(std::string_view text);
  // The next line without its line end (CR LF or LF), of which at most
  // MAX_LENGTH characters are kept: the rest of a longer line is read past.
  std::string read_line(std::size_t max_length = std::string::npos);
  bool at_end();
  // Closing a file that is not open does nothing.
  void close();
  bool is_open() const { return file_ != nullptr; }
  const std::string& name() const { return name_; }

 private:
  void open_mode(const std::string& name, const char* mode);

  std::FILE* file_ = nullptr;
  bool owned_ = false;
  bool flush_each_line_ = true;
  std::string name_;
  std::string line_end_ = "\r\n";
  bool utf8_ = false;
};

}  // namespace lin
