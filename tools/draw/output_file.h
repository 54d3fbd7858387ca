// The chart file written whole or not at all, through the replacement file
// (console/file_replacement.h): its bytes go to a new temporary file beside
// it, are synced, and the temporary file takes the chart's name in one
// rename; a failure at any step, an interrupt or a termination leaves what
// was there before and no temporary file behind.
#pragma once

#include <string>
#include <string_view>

namespace lin {

// Writes BYTES as the file PATH, replacing a file of that name (a symbolic
// link is replaced itself, never what it points to). Returns "" when done,
// else one line "PATH: why" (a folder, a FIFO or a device in its place, a
// folder that cannot be written, a full disk...).
std::string write_chart_file(const std::string& path, std::string_view bytes);

// Whether PATH is one of the family database's files in folder DB (by
// name, or being the same file): LNACLE.DB1, .DB2, .DBJ, .UND, .TREE, .RPT
// or .PRN. A chart written there would destroy it.
bool is_database_file(const std::string& path, const std::string& db);

}  // namespace lin
