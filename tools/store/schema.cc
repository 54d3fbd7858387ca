#include "store/schema.h"

namespace lin {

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
const char kStoreSchema[] = R"sql(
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
);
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
) WITHOUT ROWID;
CREATE INDEX name_folded ON name(folded);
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
) WITHOUT ROWID;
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
) WITHOUT ROWID;
CREATE INDEX citation_source ON citation(source) WHERE source IS NOT NULL;
CREATE TABLE note_link (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  note INTEGER REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  text TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID;
CREATE INDEX note_link_note ON note_link(note) WHERE note IS NOT NULL;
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
) WITHOUT ROWID;
CREATE INDEX media_link_media ON media_link(media) WHERE media IS NOT NULL;
CREATE TABLE repository_link (
  record INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  sid INTEGER NOT NULL,
  parent INTEGER NOT NULL,
  position INTEGER NOT NULL,
  repository INTEGER REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  call_number TEXT NOT NULL,
  PRIMARY KEY (record, sid)
) WITHOUT ROWID;
CREATE INDEX repository_link_repository ON repository_link(repository)
  WHERE repository IS NOT NULL;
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
) WITHOUT ROWID;
CREATE INDEX extra_line_pointer ON extra_line(pointer) WHERE pointer <> '';
CREATE TABLE link (
  id INTEGER PRIMARY KEY,
  family INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  person INTEGER NOT NULL REFERENCES record(id) DEFERRABLE INITIALLY DEFERRED,
  role INTEGER NOT NULL,
  pedigree TEXT NOT NULL,
  family_sid INTEGER NOT NULL,
  family_position INTEGER NOT NULL,
  person_sid INTEGER NOT NULL,
  person_position INTEGER NOT NULL,
  stated INTEGER NOT NULL
);
CREATE INDEX link_family ON link(family, family_position, person, role,
                                 person_position, pedigree);
CREATE INDEX link_person ON link(person, person_position, family, role,
                                 pedigree);
CREATE TABLE meta (
  key TEXT PRIMARY KEY,
  value TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE undo (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  changeset BLOB NOT NULL
);
)sql";

const char* const kStoreUpgrades[] = {nullptr};
const int kStoreUpgradeCount = 0;

}  // namespace lin
