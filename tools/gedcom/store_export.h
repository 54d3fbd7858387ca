// The family store written as a GEDCOM file: every record with its stable
// identifier and everything inside it, unknown structures where they were,
// with living people written as "Living" or left out for sharing.
#pragma once

#include <string>

#include "gedcom/living_people.h"
#include "gedcom/stored_date.h"

namespace lin {

class Store;

enum class LivingPeople {
  kAll,      // everyone as stored
  kPrivate,  // a living person as "Living", sex and family links alone
  kOmit,     // living people left out, with every link to them
};

struct StoreExportOptions {
  GedcomVersion version = GedcomVersion::k551;
  LivingPeople living = LivingPeople::kAll;
  CalendarDay today;  // for the living rule (living_people.h)
};

struct StoreExportCounts {
  long individuals = 0, families = 0, sources = 0, repositories = 0;
  long notes = 0, media = 0, submitters = 0, others = 0;
  long living_private = 0;  // written as "Living"
  long living_omitted = 0;  // left out
  long families_omitted = 0;  // left with no member
};

struct StoreExport {
  std::string text;
  StoreExportCounts counts;
};

// STORE as a GEDCOM file of OPTIONS.version in UTF-8, lines ending in LF,
// read in one read transaction. The same store always gives the same bytes.
//
// Records come in this order, each kind in the order the store took them
// (an import's: the file's): the header, submitters, individuals, families,
// sources, repositories, shared notes (those a 7.0 file named SNOTE among
// them), multimedia objects, other records, then TRLR. The header is the package's own (SOUR, GEDC, CHAR; in 5.5.1
// the SUBM the standard asks for, a submitter "Unknown" made when the store
// has none) followed by every other line of the stored one.
//
// Inside a record, a structure's line is followed by its own fields (a
// name's TYPE, NPFX, GIVN, NICK, SPFX, SURN, NSFX; an event's TYPE, DATE,
// PLAC, ADDR, AGE, CAUS; a citation's PAGE, QUAY...), each with the
// unknown lines kept under it, then by its substructures in their stored
// order; an individual's SEX follows their leading names. Both lines of
// every family link are written (FAMC with its PEDI, FAMS; HUSB, WIFE,
// CHIL), whichever side the store read. Shared notes are NOTE records in
// 5.5.1 and SNOTE records (pointed at by SNOTE) in 7.0.
//
// kPrivate: a living person keeps their identifier, sex and family links
// and is named "Living"; nothing else of theirs is written. kOmit: living
// people are left out, and so is every line that points at one (FAMC,
// FAMS, HUSB, WIFE, CHIL, ASSO...), with the lines beneath it, and a family
// left with no member. Either way a family with a living partner keeps
// only its links, and a shared note or multimedia object that only what
// was left out pointed at is left out too.
StoreExport export_store(Store& store, const StoreExportOptions& options);

}  // namespace lin
