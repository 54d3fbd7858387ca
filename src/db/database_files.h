// The names of the files of the family database, in one place: the pair
// the charts read, the save's journal, the undo journal, the report and
// printer files with the printer file's mark, and the family store with its
// companions.
#pragma once

#include <string_view>

namespace lin {

inline constexpr char kIndividualsFileName[] = "LNACLE.DB1";
inline constexpr char kPlaceFileName[] = "LNACLE.DB2";
inline constexpr char kSaveJournalFileName[] = "LNACLE.DBJ";
inline constexpr char kUndoJournalFileName[] = "LNACLE.UND";
inline constexpr char kReportFileName[] = "LNACLE.RPT";
inline constexpr char kPrinterFileName[] = "LNACLE.PRN";
// Where the last print of the printer file ended.
inline constexpr char kPrintedMarkFileName[] = "LNACLE.PRM";
inline constexpr char kFamilyStoreFileName[] = "LNACLE.TREE";

// True when the last part of PATH is the name of a file of the database
// (any of the above, or the store's "-journal", "-wal" and "-shm"
// companions), in small or capital letters, whatever folder it is in. No
// program writes anything else under such a name: a wrong name there would
// damage a database.
bool is_database_file(std::string_view path);

}  // namespace lin
