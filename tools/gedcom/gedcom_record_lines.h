// For tests: GEDCOM files compared as GEDCOM, record by record, whatever
// their line wrapping and the order of their records and lines.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace lin {

// TEXT's records by their identifier ("@I1@"; a record without one by its
// tag: "HEAD"), each as the multiset of its lines below the first, CONC and
// CONT joined: every line as the tags from the record down to it and its
// value, "BIRT.DATE BEF 1890", "@@" read as "@". The record's first line is
// in it as "0 TAG VALUE".
using GedcomRecordLines = std::map<std::string, std::multiset<std::string>>;
GedcomRecordLines gedcom_record_lines(const std::string& text);

// One text per line of a record of FROM that IN lacks ("@I1@: BIRT.DATE
// 1890", or "@I1@: no such record"), records named in SKIP passed over.
std::vector<std::string> missing_lines(const std::string& from,
                                       const std::string& in,
                                       const std::set<std::string>& skip = {});

}  // namespace lin
