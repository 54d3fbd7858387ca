// The family database written as GEDCOM 5.5.1 or 7.0 in UTF-8: one INDI per
// individual, one FAM per couple or single parent, the header naming the
// package and the character set, and the trailer.
#pragma once

#include <string>

#include "family/family_database.h"
#include "gedcom/stored_date.h"

namespace lin {

struct ExportCounts {
  long individuals = 0;
  long families = 0;
  long places = 0;         // distinct place texts written
  long unused_places = 0;  // place records no individual names
  long date_phrases = 0;   // dates written as phrases, not being readable
};

struct GedcomExport {
  std::string text;
  ExportCounts counts;
};

// DB as a GEDCOM file of VERSION (lines end in LF). Individuals are @I1@,
// @I2@... in record order, families @F1@... in the order the individuals
// name them (see record_families), so that the same database always gives
// the same text.
// - NAME "Given /Surname/ Suffix" with GIVN, SURN and NSFX; SEX M, F, U
//   (7.0 also X).
// - Birth and death as BIRT and DEAT, or CHR and BURI for the dates the
//   records mark as taken from a christening or burial; the marriage as the
//   family's MARR. Each with its DATE (see gedcom_date) and PLAC; a marriage
//   without either as "MARR Y". A family that is no marriage (two parents
//   who are not spouses, or one) has no MARR.
// - FAMC on each child, FAMS on each partner; HUSB, WIFE and CHIL on the
//   family, children in record order.
GedcomExport export_gedcom(const FamilyDatabase& db, GedcomVersion version);

}  // namespace lin
