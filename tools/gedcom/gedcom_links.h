// The links between individuals and families, put together from both sides
// of the file: a family's HUSB, WIFE and CHIL lines and an individual's FAMS
// and FAMC lines, which programs do not always write consistently.
#pragma once

namespace lin {

struct GedcomModel;

// Resolves every pointer of MODEL.links and fills each family's partners and
// children and each individual's families as partner (in the individual's
// own order, then the order of the families) and as child (birth family
// first). A family's HUSB and WIFE lines decide its partners; an FAMS line
// fills a partner place left empty and is counted as conflicting when both
// are taken by others. An identifier with no FAM record that FAMS lines of
// two individuals name (or of one, with FAMC lines of others) becomes a
// family of its own, appended to MODEL.families and counted. Other pointers
// to nothing are counted as missing. Each list holds an entry at most once.
// Each family is marked as a couple or not (see GedcomFamily::couple), and
// each individual's families as partner list the couples first.
// MODEL.links is emptied.
void resolve_gedcom_links(GedcomModel& model);

}  // namespace lin
