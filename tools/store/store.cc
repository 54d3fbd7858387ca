#include "store/store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "store/held_rows.h"
#include "store/schema.h"
#include "store/sqlite.h"

namespace lin {

namespace {

// The page size of a new store.
constexpr int kStorePageSize = 16384;

// The first 100 bytes of every SQLite database: its header.
constexpr std::size_t kHeaderSize = 100;
constexpr char kSqliteMagic[] = "SQLite format 3";
// Where the header keeps PRAGMA application_id (big-endian). It is set
// once, when the store is made, and so is the same in the file whatever
// the write-ahead log still holds.
constexpr std::size_t kApplicationIdOffset = 68;
// And PRAGMA user_version: the schema as of the file's last checkpoint.
constexpr std::size_t kUserVersionOffset = 60;

std::uint32_t big_endian_at(const unsigned char* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
         (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

StoreError newer_store(const std::string& path, std::int64_t version) {
  return StoreError(StoreFault::kNewer,
                    path +
                        ": made by a newer version of this package "
                        "(store schema " +
                        std::to_string(version) + "; this one reads up to " +
                        std::to_string(kStoreSchemaVersion) + ")");
}

enum class FileState { kMissing, kEmpty, kStore };

// What is at PATH, checked from the outside before SQLite opens it, so
// that a file that is not ours is refused without anything being written
// (SQLite would roll back a foreign file's leftover journal).
FileState inspect_file(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return FileState::kMissing;
    throw StoreError(StoreFault::kFailed, path + ": " + std::strerror(errno));
  }
  if (!S_ISREG(st.st_mode)) {
    throw StoreError(StoreFault::kFailed,
                     path +
                         ": not a regular file (a link, a folder or a "
                         "device is refused)");
  }
  if (st.st_size == 0) return FileState::kEmpty;
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    throw StoreError(StoreFault::kFailed, path + ": " + std::strerror(errno));
  }
  unsigned char header[kHeaderSize];
  ssize_t n = pread(fd, header, sizeof header, 0);
  close(fd);
  if (n != static_cast<ssize_t>(kHeaderSize) ||
      std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) {
    throw StoreError(StoreFault::kDamaged,
                     path +
                         ": damaged, or not a family store (not an SQLite "
                         "database)");
  }
  if (big_endian_at(header + kApplicationIdOffset) !=
      static_cast<std::uint32_t>(kStoreApplicationId)) {
    throw StoreError(StoreFault::kForeign,
                     path +
                         ": an SQLite database of another program, not a "
                         "family store");
  }
  // A newer store is refused before SQLite opens it, which would leave
  // its log files beside it; one whose log holds the newer schema is
  // refused once opened.
  const std::uint32_t version = big_endian_at(header + kUserVersionOffset);
  if (version > static_cast<std::uint32_t>(kStoreSchemaVersion)) {
    throw newer_store(path, version);
  }
  return FileState::kStore;
}

std::int64_t pragma_value(Store& store, const char* sql) {
  Statement query(store, sql);
  return query.step() ? query.integer(0) : 0;
}

// The process that holds a POSIX write lock on byte OFFSET of the file
// with device DEV and inode INODE, from /proc/locks (read there rather
// than probed with fcntl: opening and closing the file here would drop
// this process's own SQLite locks on it).
pid_t lock_holder(dev_t dev, ino_t inode, long long offset) {
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream in(line);
    std::string id, kind, mode, type, where, start, end;
    long long pid = 0;
    if (!(in >> id >> kind)) continue;
    if (kind == "->") in >> kind;  // a waiter
    if (!(in >> mode >> type >> pid >> where >> start >> end)) continue;
    if (kind != "POSIX" || type != "WRITE") continue;
    unsigned maj = 0, min = 0;
    unsigned long long ino = 0;
    if (std::sscanf(where.c_str(), "%x:%x:%llu", &maj, &min, &ino) != 3) {
      continue;
    }
    if (makedev(maj, min) != dev || ino != inode) continue;
    long long from = std::atoll(start.c_str());
    long long to = end == "EOF" ? -1 : std::atoll(end.c_str());
    if (offset >= from && (to < 0 || offset <= to)) {
      return static_cast<pid_t>(pid);
    }
  }
  return 0;
}

}  // namespace

std::string store_path(const std::string& folder) {
  return in_database_folder(folder, kFamilyStoreFileName);
}

std::string store_lock_holder(const std::string& path) {
  // A writer of a store in write-ahead-log mode locks byte 120 of the
  // shared-memory file; in rollback mode, the reserved byte of the file.
  struct Probe {
    std::string file;
    long long offset;
  };
  const Probe probes[] = {{path + "-shm", 120}, {path, 0x40000001LL}};
  for (const Probe& probe : probes) {
    struct stat st;
    if (stat(probe.file.c_str(), &st) != 0) continue;
    pid_t pid = lock_holder(st.st_dev, st.st_ino, probe.offset);
    if (pid == 0 || pid == getpid()) continue;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name.empty()) name = "another program";
    return name + " (process " + std::to_string(pid) + ")";
  }
  return "";
}

Store::Store(const std::string& path, const StoreOptions& options)
    : path_(path), options_(options), held_(std::make_unique<HeldRows>()) {
  try {
    open_checked();
  } catch (...) {
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }
}

Store::~Store() {
  statements_.clear();
  sqlite3_close(db_);
}

void Store::open_checked() {
  FileState state = inspect_file(path_);
  bool make = state != FileState::kStore;
  if (make && (!options_.create || options_.read_only)) {
    throw StoreError(StoreFault::kMissing,
                     path_ + ": there is no family store here");
  }
  int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
  flags |= options_.read_only ? SQLITE_OPEN_READONLY
                              : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) throw error(rc);
  sqlite3_extended_result_codes(db_, 1);
  register_held_row_tables(db_, *held_);
  sqlite3_busy_timeout(db_, options_.busy_timeout_ms);

  if (options_.read_only) finish_cut_write();

  // Read before anything is written: a store of a newer schema stays as it
  // is.
  std::int64_t version = pragma_value(*this, "PRAGMA user_version");
  if (version > kStoreSchemaVersion) throw newer_store(path_, version);
  execute("PRAGMA foreign_keys = ON");
  execute(options_.durable ? "PRAGMA synchronous = FULL"
                           : "PRAGMA synchronous = OFF");
  if (version == 0) {
    if (options_.read_only) {
      throw StoreError(StoreFault::kMissing,
                       path_ + ": there is no family store here");
    }
    create_schema();
  } else if (version < kStoreSchemaVersion) {
    if (options_.read_only) {
      throw StoreError(StoreFault::kNewer,
                       path_ + ": store schema " + std::to_string(version) +
                           " needs an upgrade, which reading alone cannot do");
    }
    upgrade_schema(static_cast<int>(version));
  }
  // After the page size of a new store is set: SQLite sizes the cache in
  // pages of the size it then has.
  execute("PRAGMA cache_size = -32768");
  if (options_.map_file) execute("PRAGMA mmap_size = 4294967296");
  if (!options_.read_only) {
    // Only once the file is a store: made in rollback mode, a store killed
    // while being made is an empty file again, never a header without its
    // application id. The log mode is kept in the file.
    execute("PRAGMA journal_mode = WAL");
  }
  // A file that claims to be a store must have the store's tables.
  std::int64_t tables = pragma_value(
      *this,
      "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
      "('record', 'name', 'event', 'citation', 'note_link', 'media_link', "
      "'repository_link', 'extra_line', 'link', 'meta', 'undo', "
      "'view_record')");
  if (tables != 12) {
    throw StoreError(StoreFault::kDamaged,
                     path_ +
                         ": damaged (its tables are not those of a "
                         "family store)");
  }
}

void Store::finish_cut_write() {
  // A write killed in rollback-journal mode (a family load) leaves its
  // journal, which the next reader rolls back before it reads; a reader
  // opened for reading only may not, and would fail. The file's last
  // commit is brought back by a connection that may write, as any program
  // that writes would have done, and nothing else is changed.
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &probe, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (rc != SQLITE_READONLY_ROLLBACK) return;
  sqlite3* writer = nullptr;
  rc = sqlite3_open_v2(path_.c_str(), &writer,
                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(writer, options_.busy_timeout_ms);
    rc = sqlite3_exec(writer, "PRAGMA user_version", nullptr, nullptr, nullptr);
  }
  sqlite3_close(writer);
  if (rc != SQLITE_OK) {
    throw StoreError(StoreFault::kFailed,
                     path_ +
                         ": a write was cut short and cannot be undone "
                         "here (" +
                         sqlite3_errstr(rc) + ")");
  }
}

void Store::create_schema() {
  // Set before the first page is written, after which it is the file's.
  // Larger pages than SQLite's 4096 bytes take a bulk load in fewer, fuller
  // pages and shallower trees.
  execute(("PRAGMA page_size = " + std::to_string(kStorePageSize)).c_str());
  // Two programs may make the store at once: the second waits for the
  // first, then finds the schema made.
  execute("BEGIN IMMEDIATE");
  try {
    std::int64_t version = pragma_value(*this, "PRAGMA user_version");
    std::int64_t objects =
        pragma_value(*this, "SELECT count(*) FROM sqlite_master");
    std::int64_t app = pragma_value(*this, "PRAGMA application_id");
    if (version == 0 && objects == 0) {
      execute(("PRAGMA application_id = " + std::to_string(kStoreApplicationId))
                  .c_str());
      for (int i = 0; i < kStoreTableCount; ++i) execute(kStoreTables[i].sql);
      for (int i = 0; i < kStoreIndexCount; ++i) {
        execute(kStoreIndexes[i].sql);
      }
      execute(("PRAGMA user_version = " + std::to_string(kStoreSchemaVersion))
                  .c_str());
    } else if (app != kStoreApplicationId) {
      throw StoreError(StoreFault::kForeign,
                       path_ +
                           ": an SQLite database of another program, "
                           "not a family store");
    }
    execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void Store::upgrade_schema(int from) {
  execute("BEGIN IMMEDIATE");
  try {
    int version = static_cast<int>(pragma_value(*this, "PRAGMA user_version"));
    for (int v = version; v < kStoreSchemaVersion; ++v) {
      if (v >= 1 && v - 1 < kStoreUpgradeCount && kStoreUpgrades[v - 1]) {
        execute(kStoreUpgrades[v - 1]);
      }
    }
    (void)from;
    execute(("PRAGMA user_version = " + std::to_string(kStoreSchemaVersion))
                .c_str());
    execute("COMMIT");
  } catch (...) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void Store::build_indexes() {
  // Cleared first: a failure leaves the transaction to be rolled back, and
  // must not send every later read here again.
  indexes_deferred_ = false;
  for (int i = 0; i < kStoreIndexCount; ++i) execute(kStoreIndexes[i].sql);
}

void Store::reset_statements() {
  for (auto& [sql, statement] : statements_) statement->reset();
}

void Store::stop_holding_rows() {
  holding_rows_ = false;
  held_rows_lost_ = false;
  held_->release();
}

void Store::write_out_held_rows() {
  if (held_->size() == 0) return;
  writing_held_rows_ = true;
  try {
    lin::write_held_rows(*this, *held_);
  } catch (...) {
    writing_held_rows_ = false;
    held_rows_lost_ = true;
    throw;
  }
  writing_held_rows_ = false;
}

void Store::write_held_rows_for_commit() {
  if (held_rows_lost_) {
    throw StoreError(StoreFault::kFailed,
                     path_ +
                         ": a write of this load failed before; nothing is "
                         "written");
  }
  write_held_rows();
}

Statement& Store::statement(const char* sql) {
  write_held_rows();
  return statement_keeping_held_rows(sql);
}

Statement& Store::statement_keeping_held_rows(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) {
    found->second->reset();
    return *found->second;
  }
  auto made = std::make_unique<Statement>(*this, sql);
  Statement& kept = *made;
  statements_.emplace(sql, std::move(made));
  return kept;
}

std::int64_t Store::last_insert_id() const {
  return sqlite3_last_insert_rowid(db_);
}

void Store::execute(const char* sql) {
  write_held_rows();
  char* message = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  sqlite3_free(message);
  if (rc != SQLITE_OK) throw error(rc);
}

StoreError Store::error(int code) const {
  int primary = code & 0xff;
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
    std::string holder = store_lock_holder(path_);
    if (holder.empty()) holder = "another program";
    return StoreError(StoreFault::kBusy, path_ +
                                             ": the family is busy: " + holder +
                                             " is writing it; try again");
  }
  std::string text = db_ != nullptr && sqlite3_errcode(db_) != SQLITE_OK
                         ? sqlite3_errmsg(db_)
                         : sqlite3_errstr(code);
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
    return StoreError(StoreFault::kDamaged, path_ + ": damaged: " + text);
  }
  if (primary == SQLITE_CONSTRAINT) {
    return StoreError(StoreFault::kInvalid, path_ + ": " + text);
  }
  if (primary == SQLITE_FULL) {
    return StoreError(StoreFault::kFailed, path_ + ": the disk is full");
  }
  return StoreError(StoreFault::kFailed, path_ + ": " + text);
}

}  // namespace lin
