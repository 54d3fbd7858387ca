#include "gedcom/record_pipe.h"

#include <utility>

namespace lin {

void RecordPipe::add(PipedRecord record) {
  filling_.records.push_back(std::move(record));
  if (filling_.records.size() >= kBatchSize) send();
}

void RecordPipe::add(const Link& link) {
  filling_.links.push_back(link);
  if (filling_.links.size() >= kBatchSize) send();
}

void RecordPipe::send() {
  std::deque<PipedBatch> written;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return closed_ || waiting_.size() < kWaiting; });
    if (closed_) throw PipeClosed{};
    waiting_.push_back(std::move(filling_));
    written.swap(written_);
    changed_.notify_all();
  }
  filling_ = PipedBatch{};
  // WRITTEN is freed here, by the thread that made it.
}

void RecordPipe::finish(std::exception_ptr error) {
  if (!error && !filling_.empty()) {
    try {
      send();
    } catch (const PipeClosed&) {
    }
  }
  std::lock_guard lock(mutex_);
  finished_ = true;
  error_ = std::move(error);
  changed_.notify_all();
}

bool RecordPipe::next(PipedBatch& batch) {
  std::unique_lock lock(mutex_);
  if (!batch.empty()) written_.push_back(std::move(batch));
  batch = PipedBatch{};
  changed_.wait(lock, [&] { return finished_ || !waiting_.empty(); });
  // After a failure of the reader, the batches before it are of no use.
  if (error_ || waiting_.empty()) return false;
  batch = std::move(waiting_.front());
  waiting_.pop_front();
  changed_.notify_all();
  return true;
}

void RecordPipe::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  waiting_.clear();
  changed_.notify_all();
}

std::exception_ptr RecordPipe::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

}  // namespace lin
