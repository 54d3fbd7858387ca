// The chart view's record map: which individual of the store each record of
// LNACLE.DB1 stands for, so that a record number a user read off a chart
// finds the person in the whole family, and a person their records in the
// view. Written whole, in the transaction that writes the view; several
// records (further marriages) may stand for one person.
#pragma once

#include <string>
#include <vector>

#include "store/store_records.h"

namespace lin {

class Store;
class Transaction;

// Replaces the map inside TX: record n (from 1) of the view stands for
// PEOPLE[n - 1]. An entry of 0 stands for no one and is left out.
void write_view_map(Transaction& tx, const std::vector<RecordId>& people);

// The individual view record RECORD stands for, or 0 when the map has no
// such record or its individual is no longer in the store.
RecordId person_of_view_record(Store& store, int record);

// The view records that stand for PERSON, in number order; empty when the
// view does not hold them.
std::vector<int> view_records_of(Store& store, RecordId person);

// The whole map in one read: entry n - 1 the individual record n stands
// for (0 for none, or one no longer in the store), and their identifiers,
// for RECORDS records.
struct ViewMap {
  std::vector<RecordId> people;
  std::vector<std::string> xrefs;
};
ViewMap read_view_map(Store& store, int records);

}  // namespace lin
