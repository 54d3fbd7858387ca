// The records of an import handed from the thread that reads the file to
// the thread that writes them into the store, a batch at a time, so that
// the reading of the next records and SQLite's writing of the last ones go
// on at once. The pipe holds a few batches at most: a reader ahead of the
// writer waits, and memory stays bounded whatever the file's size. A batch
// written goes back to the reader to be freed there: memory freed by the
// thread that did not take it costs both threads a lock of the allocator.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <vector>

#include "store/store_records.h"

namespace lin {

// A record with what add_numbered_record takes besides it.
struct PipedRecord {
  StoreRecord record;
  RecordId id = 0;
  std::vector<int> link_sids;
};

struct PipedBatch {
  std::vector<PipedRecord> records;
  std::vector<Link> links;  // after the records of the batch

  bool empty() const { return records.empty() && links.empty(); }
};

// Thrown to the reading thread when the writer has stopped taking batches.
struct PipeClosed {};

class RecordPipe {
 public:
  // Records or links that make a batch.
  static constexpr std::size_t kBatchSize = 256;
  // Batches waiting at most.
  static constexpr std::size_t kWaiting = 8;

  // The reader's side. Throw PipeClosed once the writer has stopped.
  void add(PipedRecord record);
  void add(const Link& link);
  // Sends what is held; the writer's next() then gives false once it has
  // taken every batch. ERROR, when given, is rethrown to the writer
  // instead.
  void finish(std::exception_ptr error = nullptr);

  // The writer's side: the next batch into BATCH, the one before handed
  // back; false after the last.
  bool next(PipedBatch& batch);
  // The writer takes no more: the reader's next add throws PipeClosed.
  void close();
  // The reader's error, if it failed (after next() gave false).
  std::exception_ptr error() const;

 private:
  void send();

  PipedBatch filling_;  // the reader's own
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<PipedBatch> waiting_, written_;
  bool finished_ = false, closed_ = false;
  std::exception_ptr error_;
};

}  // namespace lin
