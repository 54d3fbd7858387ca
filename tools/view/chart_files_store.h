// A folder that has only the chart files, LNACLE.DB1 and LNACLE.DB2, given
// its family store: the first program that writes such a folder makes the
// store from the two files first, losing nothing of them (every record's
// name, sex, dates, places, parents, marriages with their dates and places,
// further-marriage records, the order of the records), with the view's
// record map as the identity (record n stands for the individual whose
// records it is among) and the files' own fingerprint as the view's stamp:
// the view is the files as they were.
#pragma once

#include <string>

namespace lin {

struct ChartFilesTaken {
  bool made = false;  // false: nothing to take (no store needed, or one is there)
  long individuals = 0;
  long families = 0;
  std::string message;  // the one line that says it was done
};

// Makes LNACLE.TREE in the current folder from LNACLE.DB1 and LNACLE.DB2
// when the folder has those files (not empty) and no store. A store already
// there, or no chart files, leaves everything as it is. Throws
// FamilyFileError for chart files that cannot be read, StoreError or
// FatalError when the store cannot be written; a store it began is then
// gone again and the files are as they were.
ChartFilesTaken take_chart_files_into_store();

// Whether the current folder has chart files and no family store yet.
bool chart_files_without_store();

}  // namespace lin
