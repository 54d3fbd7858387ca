// The chart files LNACLE.DB1 and LNACLE.DB2 read as facts for the check,
// for a folder that has no family store yet.
#pragma once

#include "check/family_facts.h"
#include "family/family_database.h"

namespace lin {

// The individuals and families of DB as the export sees them (one person
// for a first record and its further-marriage records, one family for each
// couple or single parent, children in record order). A person's
// identifier is the number of their first record, their name that
// record's, their birth and death its dates; a date field is read by the
// stored-date reader and given the years it may fall in ("abt. 1890" as
// ABT 1890, "1880-1890" as the two years, "bef. 1890" with no earliest
// year), a birth field known only from a christening ("chr. 1890") as a
// christening, a death field from a burial as a burial. Hebrew and French
// republican years are taken as the two common-era years each may fall in.
FamilyFacts chart_files_facts(const FamilyDatabase& db);

}  // namespace lin
