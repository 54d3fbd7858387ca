// The family database's folder and the names of its files, in one place:
// the pair the charts read, the save's journal, the undo journal, the report
// and printer files with the printer file's mark, and the family store with its
// companions. A database is named by its base: "LNACLE" in the current folder,
// "DIR/LNACLE" in another; every file is the base followed by its extension.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace lin {

inline constexpr char kDatabaseStem[] = "LNACLE";

// The files of the database in the current folder.
inline constexpr char kIndividualsFileName[] = "LNACLE.DB1";
inline constexpr char kPlaceFileName[] = "LNACLE.DB2";
inline constexpr char kSaveJournalFileName[] = "LNACLE.DBJ";
inline constexpr char kUndoJournalFileName[] = "LNACLE.UND";
inline constexpr char kReportFileName[] = "LNACLE.RPT";
inline constexpr char kPrinterFileName[] = "LNACLE.PRN";
// Where the last print of the printer file ended.
inline constexpr char kPrintedMarkFileName[] = "LNACLE.PRM";
inline constexpr char kFamilyStoreFileName[] = "LNACLE.TREE";
// The stamp of a chart view being written from the store, there from before
// the pair is replaced until the store's transaction has committed: a view
// whose fingerprint it holds was written by the store, not changed by
// another program.
inline constexpr char kViewPendingFileName[] = "LNACLE.DBV";

inline constexpr std::array<const char*, 9> kDatabaseFileNames = {
    kIndividualsFileName, kPlaceFileName,      kSaveJournalFileName,
    kUndoJournalFileName, kReportFileName,     kPrinterFileName,
    kPrintedMarkFileName, kFamilyStoreFileName, kViewPendingFileName};

// The base of the database in FOLDER: "LNACLE" for "" or ".", else
// "FOLDER/LNACLE".
std::string database_base(std::string_view folder);

// The files of the database BASE: BASE.DB1, BASE.DB2 and so on.
std::string individuals_file_name(std::string_view base);
std::string place_file_name(std::string_view base);
std::string save_journal_file_name(std::string_view base);
std::string undo_journal_file_name(std::string_view base);
std::string report_file_name(std::string_view base);
std::string printer_file_name(std::string_view base);
std::string family_store_file_name(std::string_view base);

// The path of the file NAME (one of the names above) in FOLDER: NAME alone
// for "" or ".".
std::string in_database_folder(std::string_view folder, std::string_view name);

// True when the folder of the database BASE holds one worth keeping: an
// individuals or place file that is not empty. (The charts leave empty
// files behind when they find none, and those hold nothing to lose.)
bool database_exists(std::string_view base = kDatabaseStem);

// True when the last part of PATH is the name of a file of the database
// (any of the above, or the store's "-journal", "-wal" and "-shm"
// companions), in small or capital letters, whatever folder it is in. No
// program writes anything else under such a name: a wrong name there would
// damage a database.
bool is_database_file(std::string_view path);

}  // namespace lin
