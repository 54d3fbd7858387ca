// Family stores made for tests and benchmarks: people and families added
// from a few fields, a small known family, and generated trees of any size.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/store_records.h"

namespace lin {

class Transaction;

struct TestPerson {
  std::string xref;  // "" for a new identifier
  std::string given, surname;
  std::string sex;                      // "M", "F" or ""
  std::string birth_date, birth_place;  // "12 MAR 1890"
  std::string death_date, death_place;
};

struct TestFamily {
  std::string xref;
  RecordId husband = 0, wife = 0;  // 0: none
  std::vector<RecordId> children;
  std::string marriage_date, marriage_place;
};

// A name folded as the tests and benchmarks find it: ASCII letters in
// lower case, the rest as it is.
std::string fold_for_test(std::string_view text);

// An event with TAG, DATE ("12 MAR 1890", "1890" or "") and PLACE, its
// date key and years worked out from DATE.
Event test_event(int sid, int position, std::string tag, std::string date,
                 std::string place);

// Adds the person or family inside TX and answers its record id.
RecordId add_test_person(Transaction& tx, const TestPerson& person);
RecordId add_test_family(Transaction& tx, const TestFamily& family);

// The Ash family: John Ash (I1, born 12 MAR 1860 in Leeds, died 1931) and
// Mary Hill (I2) married in 1885 (F1) with their children Tom (I3, 1890)
// and Ann (I4, 1892); Ann married Carl Berg (I5) in 1915 (F2) and had
// Eva (I6, 1920). Source S1 is cited on John's birth, shared note N1 hangs
// on Mary.
struct SmallStore {
  RecordId john = 0, mary = 0, tom = 0, ann = 0, carl = 0, eva = 0;
  RecordId ash_family = 0, berg_family = 0, source = 0, note = 0;
};
SmallStore make_small_store(Transaction& tx);

// One record of every kind, each structure the store models and unknown
// lines at several depths among them: repository R1, source S1 kept there,
// shared note N1, media O1, submitter U1, a header, record X1 (_PLAC),
// Zofia (I1) with two names, events, citations, notes, media and unknown
// lines, her husband Jan (I2) and their family F1 with a CHIL line of
// their son Piotr (I3) adopted, a note under it.
void add_every_kind(Transaction& tx);

// Adds a generated tree of PEOPLE individuals: couples in families with
// two to four children, generation by generation, each person with a birth
// (cited from one of a few sources), most with a death and an occupation,
// every tenth with a note, every family with a marriage. The same PEOPLE
// always give the same tree; in an empty store the individuals are I1 up
// to I<PEOPLE>.
void generate_store_tree(Transaction& tx, int people);

}  // namespace lin
