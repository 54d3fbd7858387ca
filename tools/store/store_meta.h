// Small named values of the store beside the family: the stamp of the chart
// view last written from it, the root it stands around, counters. They are
// not part of any undo entry.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lin {

class Store;
class Transaction;

// The fingerprint of LNACLE.DB1 and LNACLE.DB2 as last written from the
// store, written in the same transaction as the change it shows: a view
// whose own fingerprint differs is stale and is rebuilt from the store.
inline constexpr char kViewStampKey[] = "view_stamp";
// The identifier of the individual the view stands around.
inline constexpr char kViewRootKey[] = "view_root";

std::optional<std::string> read_meta(Store& store, std::string_view key);
void write_meta(Transaction& tx, std::string_view key, std::string_view value);
void erase_meta(Transaction& tx, std::string_view key);

}  // namespace lin
