// The records of the database made from the chosen individuals: numbered so
// that both parents come before their children and a family's children
// follow its order, one record per family as partner with the further ones
// directly after the first, and the places in a file of their own.
#pragma once

#include <string>
#include <vector>

#include "gedcom/gedcom_model.h"
#include "gedcom/kinship_select.h"

namespace lin {

struct BuildCounts {
  long individuals = 0;
  long records = 0;
  long further_marriage_records = 0;
  long families = 0;  // families whose marriage a record holds
  long places = 0;
  long names_with_unknown = 0;    // names with characters shown as "?"
  long places_with_unknown = 0;   // places with characters shown as "?"
  long dates_year_only = 0;       // dates not understood but for their year
  long dates_unread = 0;          // dates not understood at all: left blank
  long parent_links_cut = 0;      // would have made someone their own ancestor
  long families_beyond_nine = 0;  // further families of one individual
};

struct BuiltDatabase {
  std::vector<std::string> person_records;  // record n at n - 1, 82 bytes
  std::vector<std::string> place_records;   // record n at n - 1, 20 bytes
  std::vector<int> first_record;  // by individual index; 0 when not chosen
  BuildCounts counts;
};

// The records of the individuals SELECTION chose from MODEL.
// - Order: the order of the file as far as two rules allow. Both parents
//   come before their children: a parent link that would make someone
//   their own ancestor is left out (and counted). The children of a family
//   come in the family's order (CHIL lines first, then those only their
//   own FAMC names), each in the family its parents come from, unless a
//   left-out link puts a child fewer generations down than the one before
//   it. An individual is taken forward, when its turn comes, with the
//   ancestors and earlier brothers and sisters not yet numbered; nothing
//   else moves, so a file that keeps both rules keeps its order.
// - An individual with several marriages (families as partner that are
//   couples) gets one record per marriage (at most nine) in the
//   individual's own order of the families: marriage sequence "1", "2"...
//   Each repeats the name, sex, parents, birth and death, and carries that
//   family's partner and marriage. Children name the record of their family
//   as parent: when it does not give both parents one (a family without
//   MARR in a file Lineacle wrote, a marriage beyond a ninth), that of
//   another marriage of the two, else the first record of each; and
//   partners name each other's record of the family. A marriage beyond the
//   ninth of either partner has no record of either's: the database holds
//   no marriage that its spouse cannot name back.
// - Names are fitted into 26 characters all at once (shortened_names), so
//   that two individuals whose names differ keep different record names
//   wherever the room allows.
// - Parents are the partners of the individual's birth family (else the
//   first family as child): the husband as father, unless the husband is
//   recorded as female and the wife as male.
// - Birth and death come from those events, else from a christening
//   (marked "chr. ") or a burial ("bur. ").
// - Places are shortened to 20 characters and each distinct text is stored
//   once, numbered in order of first use.
BuiltDatabase build_records(const GedcomModel& model,
                            const Selection& selection);

}  // namespace lin
