// Reading and writing whole records of the family store: one record with
// everything inside it, a brief one for lists and the chart view, every
// record in turn for an export, and deleting a record with what points at
// it.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/store_records.h"

namespace lin {

class Store;
class Statement;
class Transaction;

// Record ID with every structure and link, each kind in sid order;
// std::nullopt when there is none.
std::optional<StoreRecord> read_record(Store& store, RecordId id);

// Record ID with only its own fields, its names and its events (no
// citations, notes, media, extras or links): what a list or the chart view
// shows of a person, in a few microseconds.
std::optional<StoreRecord> read_brief_record(Store& store, RecordId id);

// The record with identifier XREF (without "@"), 0 when there is none.
RecordId find_identifier(Store& store, std::string_view xref);

// Writes RECORD whole, inside TX. A new record (id 0) is added, with a new
// identifier when xref is empty; otherwise it replaces everything the store
// holds of the record but its links, provided the stored revision is still
// RECORD.revision (kStale otherwise, and when the record is gone). Sets
// id, xref and revision. Throws kInvalid, writing nothing of it, for a sid
// below 1 or used twice (links' sids included), a parent that is no sid of
// the record, an extra without lines, or an identifier already taken.
void write_record(Transaction& tx, StoreRecord& record);

// Adds RECORD, which is new (id 0), as record ID, which must be free (a
// taken one is refused as kInvalid): for an import that numbers the records
// of a file before it writes them, so that a pointer to a record further on
// is written as the id that record will have (a family load checks every
// pointer at its commit). LINK_SIDS are the sids of the record's link lines,
// added after it (add_link with its numbers), which its structures may hang
// under. Otherwise as write_record.
void add_numbered_record(Transaction& tx, StoreRecord& record, RecordId id,
                         std::span<const int> link_sids = {});

// Removes record ID and everything inside it, its links (with what hangs
// under the other end's line) and every structure of other records that
// points at it (a citation of a deleted source, a note link, an unknown
// line with its identifier), with what hangs under those. Records so
// changed get TX's revision. kInvalid when there is no such record.
void delete_record(Transaction& tx, RecordId id);

// Removes every record, link, undo entry and the view's record map inside
// TX (the metadata stays): for an import that replaces the family, in the
// same transaction as the records it writes.
void clear_family(Transaction& tx);

// A new identifier for a record of KIND: its letter (I, F, S, R, N, O, U,
// X) and a number above any used with that letter.
std::string new_identifier(Transaction& tx, RecordKind kind);

// Every record of the store in turn, in the order they were added, each
// with everything inside it: for an export. Reads each table once, in
// order, with no query per record.
class RecordScan {
 public:
  explicit RecordScan(Store& store);
  ~RecordScan();
  RecordScan(const RecordScan&) = delete;
  RecordScan& operator=(const RecordScan&) = delete;

  // The next record into RECORD; false after the last.
  bool next(StoreRecord& record);

 private:
  struct Cursors;
  std::unique_ptr<Cursors> cursors_;
};

}  // namespace lin
