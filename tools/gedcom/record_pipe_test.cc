// The pipe between the reading and the writing thread of an import: every
// record and link arrives once, in order; a writer that stops, or a reader
// that fails, ends the other side rather than leaving it waiting.
#include "gedcom/record_pipe.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace lin {
namespace {

// Enough records and links for many batches, more than the pipe holds.
constexpr int kRecords = 5000, kLinks = 3000;

TEST(RecordPipe, EveryRecordAndLinkArrivesOnceInOrder) {
  RecordPipe pipe;
  std::thread reader([&] {
    for (int i = 1; i <= kRecords; ++i) {
      PipedRecord r;
      r.id = i;
      r.record.xref = "I" + std::to_string(i);
      pipe.add(std::move(r));
    }
    for (int i = 1; i <= kLinks; ++i) pipe.add(Link{.family = i});
    pipe.finish();
  });
  RecordId next_record = 1, next_link = 1;
  PipedBatch batch;
  while (pipe.next(batch)) {
    for (const PipedRecord& r : batch.records) {
      EXPECT_EQ(next_link, 1) << "a record after a link";
      EXPECT_EQ(r.id, next_record);
      EXPECT_EQ(r.record.xref, "I" + std::to_string(next_record));
      ++next_record;
    }
    for (const Link& l : batch.links) EXPECT_EQ(l.family, next_link++);
  }
  reader.join();
  EXPECT_EQ(next_record, kRecords + 1);
  EXPECT_EQ(next_link, kLinks + 1);
  EXPECT_FALSE(pipe.error());
}

TEST(RecordPipe, AWriterThatStopsEndsTheReader) {
  RecordPipe pipe;
  bool closed = false;
  std::thread reader([&] {
    try {
      for (int i = 1;; ++i) pipe.add(PipedRecord{.id = i});
    } catch (const PipeClosed&) {
      closed = true;
    }
    pipe.finish();
  });
  PipedBatch batch;
  ASSERT_TRUE(pipe.next(batch));
  pipe.close();  // as a failed write does
  reader.join();
  EXPECT_TRUE(closed);
}

TEST(RecordPipe, AReadersFailureReachesTheWriter) {
  RecordPipe pipe;
  std::thread reader([&] {
    for (int i = 1; i <= kRecords; ++i) pipe.add(PipedRecord{.id = i});
    pipe.finish(std::make_exception_ptr(std::runtime_error("out of memory")));
  });
  PipedBatch batch;
  while (pipe.next(batch)) {
  }
  reader.join();
  ASSERT_TRUE(pipe.error());
  EXPECT_THROW(std::rethrow_exception(pipe.error()), std::runtime_error);
}

}  // namespace
}  // namespace lin
