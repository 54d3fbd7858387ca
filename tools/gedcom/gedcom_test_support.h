// For tests: GEDCOM texts made to measure, and the faults the charts would
// misread in a written database, found by reading the record layout byte by
// byte on its own.
#pragma once

#include <string>
#include <vector>

namespace lin {

// The records of an individuals file image, 82 bytes each.
std::vector<std::string> split_records(const std::string& file,
                                       std::size_t length = 82);

// One text per fault, empty when the records are sound: record n numbered
// n; at most 999 records; parents numbered before the child; a spouse that
// names the record back; a further-marriage record ("2" to "9") directly
// after the previous record of the same individual (same name, sex,
// parents, birth and death, sequence one lower); only printable bytes in
// the texts.
std::vector<std::string> database_faults(
    const std::vector<std::string>& records);

// A line of FAMILIES families in GEDCOM lines (no header): family k is
// PREFIX "F" k with the partners H_k and W_k and the children A_k and B_k;
// A_k is the husband of family k + 1, and "A-1" that of family 0. Names are
// "A12 /Ladder/". 1 + 3 * FAMILIES individuals, one record each.
std::string ladder_gedcom(int families, const std::string& prefix = "");

// GEDCOM lines (no header) of GENERATIONS full generations of ancestors of
// P1, numbered as on a pedigree: P2k and P2k+1 are the parents of Pk, in
// family Fk. Each family has SIBLINGS more children, each married (family
// Fk_j) to a partner of their own.
std::string ancestry_gedcom(int generations, int siblings);

// TEXT (UTF-8 of characters below U+10000) as UTF-16.
std::string utf16(const std::string& text, bool big_endian);

}  // namespace lin
