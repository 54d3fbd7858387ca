#include "store/schema.h"

#include <iterator>

namespace lin {

namespace {

// Which individual each record of the chart view stands for: derived from
// the family, written whole with the view, so it is no family table (no
// undo entry holds it) and has no foreign key (a person deleted before the
// view is written again leaves a row that finds no one). "IF NOT EXISTS":
// the step that adds it to an older store passes over one that has it.
constexpr char kViewRecordTable[] = R"sql(
CREATE TABLE IF NOT EXISTS view_record (
  record INTEGER PRIMARY KEY,
  person INTEGER NOT NULL
)
)sql";

}  // namespace

// Every structure inside a record is a row keyed by (record, sid): sid
// numbers the structures of one record, across all the tables, from 1;
// parent is the sid of the structure it hangs under (0: the record itself)
// and position its place among that parent's substructures, so the export
// puts names, events, notes, citations and unknown lines back in the order
// they were read. WITHOUT ROWID keeps each record's rows together.
//
// Foreign keys are checked at commit (DEFERRABLE INITIALLY DEFERRED), so a
// transaction may write in any order, and nothing cascades: the store
// removes what hangs on a record itself, which keeps undo's changesets
// free of hidden deletions.
const SchemaObject kStoreTables[] = {
    {"record", R"sql(
CREATE TABLE record (
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  tag TEXT NOT NULL DEFAULT '',
  xref TEXT UNIQUE,
  value TEXT NOT NULL DEFAULT '',
  revision INTEGER NOT NULL DEFAULT 0,
  sex TEXT NOT NULL DEFAULT '',
  title TEXT NOT NULL DEFAULT '',
  author TEXT NOT NULL DEFAULT '',
  publication TEXT NOT NULL DEFAULT '',
  abbreviation TEXT NOT NULL DEFAULT '',
  text TEXT NOT NULL DEFAULT '',
  name TEXT NOT NULL DEFAULT '',
  address TEXT NOT NULL DEFAULT '',
  file TEXT NOT NULL DEFAULT '',
  format TEXT NOT NULL DEFAULT ''
)
)sql"},
    {"name", R"sql(
CREATE TABLE name (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  tag TEXT NOT NULL,
  value TEXT NOT NULL,
  given TEXT NOT NULL,
  surname TEXT NOT NULL,
  surname_prefix TEXT NOT NULL,
  name_prefix TEXT NOT NULL,
  suffix TEXT NOT NULL,
  nickname TEXT NOT NULL,
  type TEXT NOT NULL,
  folded TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID
)sql"},
    {"event", R"sql(
CREATE TABLE event (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  tag TEXT NOT NULL,
  value TEXT NOT NULL,
  type TEXT NOT NULL,
  date TEXT NOT NULL,
  date_key INTEGER,
  year_from INTEGER,
  year_to INTEGER,
  place TEXT NOT NULL,
  age TEXT NOT NULL,
  cause TEXT NOT NULL,
  address TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID
)sql"},
    {"citation", R"sql(
CREATE TABLE citation (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  source INTEGER REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  text TEXT NOT NULL,
  page TEXT NOT NULL,
  quality INTEGER,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID
)sql"},
    {"note_link", R"sql(
CREATE TABLE note_link (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  note INTEGER REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  text TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID
)sql"},
    {"media_link", R"sql(
CREATE TABLE media_link (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  media INTEGER REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  file TEXT NOT NULL,
  format TEXT NOT NULL,
  title TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID
)sql"},
    {"repository_link", R"sql(
CREATE TABLE repository_link (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  repository INTEGER REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  call_number TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID
)sql"},
    {"extra_line", R"sql(
CREATE TABLE extra_line (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  line INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  under TEXT NOT NULL,
  depth INTEGER NOT NULL,
  tag TEXT NOT NULL,
  pointer TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (record, sid, line)
) WITHOUT ROWID
)sql"},
    {"link", R"sql(
CREATE TABLE link (
  family INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  family_sid INTEGER NOT NULL,
  family_position INTEGER NOT NULL,
  person INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  role INTEGER NOT NULL,
  pedigree TEXT NOT NULL,
  person_sid INTEGER NOT NULL,
  person_position INTEGER NOT NULL,
  stated INTEGER NOT NULL,
  PRIMARY KEY (family, family_sid)
) WITHOUT ROWID
)sql"},
    {"meta", R"sql(
CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
) WITHOUT ROWID
)sql"},
    {"undo", R"sql(
CREATE TABLE undo (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  changeset BLOB NOT NULL
)
)sql"},
    {"view_record", kViewRecordTable},
};
const int kStoreTableCount = std::size(kStoreTables);

// The secondary indexes: for finding names, for what points at a record
// (deleting it), and the links by their individual, covering every column
// (the table itself is in family order). An import that replaces the family
// builds them once the records are in (clear_family), which sorts each once
// instead of growing it row by row.
const SchemaObject kStoreIndexes[] = {
    {"name_folded", "CREATE INDEX name_folded ON name(folded)"},
    {"citation_source",
     "CREATE INDEX citation_source ON citation(source) WHERE source IS NOT "
     "NULL"},
    {"note_link_note",
     "CREATE INDEX note_link_note ON note_link(note) WHERE note IS NOT NULL"},
    {"media_link_media",
     "CREATE INDEX media_link_media ON media_link(media) WHERE media IS NOT "
     "NULL"},
    {"repository_link_repository",
     "CREATE INDEX repository_link_repository ON repository_link(repository) "
     "WHERE repository IS NOT NULL"},
    {"extra_line_pointer",
     "CREATE INDEX extra_line_pointer ON extra_line(pointer) WHERE pointer <> "
     "''"},
    {"link_person",
     "CREATE INDEX link_person ON link(person, person_position, role, "
     "pedigree, person_sid, family_position, stated)"},
};
const int kStoreIndexCount = std::size(kStoreIndexes);

// Version 2 keeps the links in family order (WITHOUT ROWID, keyed by the
// family and the sid of its line) in place of a row id and an index by
// family; a link's id is made of the two. The undo history goes: its
// changesets name the links by their old row ids.
const char* const kStoreUpgrades[] = {
    R"sql(
CREATE TABLE link_v2 (
  family INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  family_sid INTEGER NOT NULL,
  family_position INTEGER NOT NULL,
  person INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  role INTEGER NOT NULL,
  pedigree TEXT NOT NULL,
  person_sid INTEGER NOT NULL,
  person_position INTEGER NOT NULL,
  stated INTEGER NOT NULL,
  PRIMARY KEY (family, family_sid)
) WITHOUT ROWID;
INSERT INTO link_v2 SELECT family, family_sid, family_position, person, role,
  pedigree, person_sid, person_position, stated FROM link;
DROP TABLE link;
ALTER TABLE link_v2 RENAME TO link;
CREATE INDEX link_person ON link(person, person_position, role, pedigree,
  person_sid, family_position, stated);
DELETE FROM undo;
)sql",
    // Version 3 adds the chart view's record map.
    kViewRecordTable,
};
const int kStoreUpgradeCount = std::size(kStoreUpgrades);

}  // namespace lin
