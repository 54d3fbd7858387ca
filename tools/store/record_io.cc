#include "store/record_io.h"

#include <algorithm>
#include <vector>

#include "store/held_rows.h"
#include "store/schema.h"
#include "store/sqlite.h"
#include "store/store.h"
#include "store/store_links.h"
#include "store/structure_rows.h"
#include "store/transaction.h"

namespace lin {

namespace {

constexpr char kRecordById[] =
    "SELECT " RECORD_COLUMNS " FROM record WHERE id = ?";
constexpr char kNamesOf[] =
    "SELECT " NAME_COLUMNS " FROM name WHERE record = ? ORDER BY sid";
constexpr char kEventsOf[] =
    "SELECT " EVENT_COLUMNS " FROM event WHERE record = ? ORDER BY sid";
constexpr char kCitationsOf[] =
    "SELECT " CITATION_COLUMNS " FROM citation WHERE record = ? ORDER BY sid";
constexpr char kNotesOf[] =
    "SELECT " NOTE_COLUMNS " FROM note_link WHERE record = ? ORDER BY sid";
constexpr char kMediaOf[] =
    "SELECT " MEDIA_COLUMNS " FROM media_link WHERE record = ? ORDER BY sid";
constexpr char kRepositoriesOf[] = "SELECT " REPOSITORY_COLUMNS
                                   " FROM repository_link WHERE record = ? "
                                   "ORDER BY sid";
constexpr char kExtrasOf[] = "SELECT " EXTRA_COLUMNS
                             " FROM extra_line WHERE record = ? "
                             "ORDER BY sid, line";

constexpr char kScanRecords[] =
    "SELECT " RECORD_COLUMNS " FROM record ORDER BY id";
constexpr char kScanNames[] =
    "SELECT " NAME_COLUMNS " FROM name ORDER BY record, sid";
constexpr char kScanEvents[] =
    "SELECT " EVENT_COLUMNS " FROM event ORDER BY record, sid";
constexpr char kScanCitations[] =
    "SELECT " CITATION_COLUMNS " FROM citation ORDER BY record, sid";
constexpr char kScanNotes[] =
    "SELECT " NOTE_COLUMNS " FROM note_link ORDER BY record, sid";
constexpr char kScanMedia[] =
    "SELECT " MEDIA_COLUMNS " FROM media_link ORDER BY record, sid";
constexpr char kScanRepositories[] =
    "SELECT " REPOSITORY_COLUMNS " FROM repository_link ORDER BY record, sid";
constexpr char kScanExtras[] =
    "SELECT " EXTRA_COLUMNS " FROM extra_line ORDER BY record, sid, line";
constexpr char kScanFamilyLinks[] =
    "SELECT " LINK_COLUMNS " FROM link ORDER BY family, family_sid";
constexpr char kScanPersonLinks[] =
    "SELECT " LINK_COLUMNS " FROM link ORDER BY person, person_position";

std::string text_of(const Statement& q, int column) {
  return std::string(q.text(column));
}

std::optional<int> optional_int(const Statement& q, int column) {
  if (q.is_null(column)) return std::nullopt;
  return static_cast<int>(q.integer(column));
}

void bind_optional(Statement& q, int index, std::optional<std::int64_t> v) {
  if (v) {
    q.bind(index, *v);
  } else {
    q.bind_null(index);
  }
}

void bind_record_id(Statement& q, int index, RecordId id) {
  if (id != 0) {
    q.bind(index, id);
  } else {
    q.bind_null(index);
  }
}

RecordId optional_id(const Statement& q, int column) {
  return q.is_null(column) ? 0 : q.integer(column);
}

void take_record(const Statement& q, StoreRecord& r) {
  r.id = q.integer(0);
  r.kind = static_cast<RecordKind>(q.integer(1));
  r.tag = text_of(q, 2);
  r.xref = text_of(q, 3);
  r.value = text_of(q, 4);
  r.revision = q.integer(5);
  r.sex = text_of(q, 6);
  r.title = text_of(q, 7);
  r.author = text_of(q, 8);
  r.publication = text_of(q, 9);
  r.abbreviation = text_of(q, 10);
  r.text = text_of(q, 11);
  r.name = text_of(q, 12);
  r.address = text_of(q, 13);
  r.file = text_of(q, 14);
  r.format = text_of(q, 15);
}

template <typename T>
void take_key(const Statement& q, T& s) {
  s.sid = static_cast<int>(q.integer(1));
  s.parent = static_cast<int>(q.integer(2));
  s.position = static_cast<int>(q.integer(3));
}

void take(const Statement& q, Name& n) {
  take_key(q, n);
  n.tag = text_of(q, 4);
  n.value = text_of(q, 5);
  n.given = text_of(q, 6);
  n.surname = text_of(q, 7);
  n.surname_prefix = text_of(q, 8);
  n.name_prefix = text_of(q, 9);
  n.suffix = text_of(q, 10);
  n.nickname = text_of(q, 11);
  n.type = text_of(q, 12);
  n.folded = text_of(q, 13);
}

void take(const Statement& q, Event& e) {
  take_key(q, e);
  e.tag = text_of(q, 4);
  e.value = text_of(q, 5);
  e.type = text_of(q, 6);
  e.date = text_of(q, 7);
  e.date_key =
      q.is_null(8) ? std::nullopt : std::optional<std::int64_t>(q.integer(8));
  e.year_from = optional_int(q, 9);
  e.year_to = optional_int(q, 10);
  e.place = text_of(q, 11);
  e.age = text_of(q, 12);
  e.cause = text_of(q, 13);
  e.address = text_of(q, 14);
}

void take(const Statement& q, Citation& c) {
  take_key(q, c);
  c.source = optional_id(q, 4);
  c.text = text_of(q, 5);
  c.page = text_of(q, 6);
  c.quality = optional_int(q, 7);
}

void take(const Statement& q, NoteLink& n) {
  take_key(q, n);
  n.note = optional_id(q, 4);
  n.text = text_of(q, 5);
}

void take(const Statement& q, MediaLink& m) {
  take_key(q, m);
  m.media = optional_id(q, 4);
  m.file = text_of(q, 5);
  m.format = text_of(q, 6);
  m.title = text_of(q, 7);
}

void take(const Statement& q, RepositoryLink& r) {
  take_key(q, r);
  r.repository = optional_id(q, 4);
  r.call_number = text_of(q, 5);
}

// One line of an extra: a new Extra when its sid differs from the last.
void take_extra_line(const Statement& q, std::vector<Extra>& extras) {
  const int sid = static_cast<int>(q.integer(1));
  if (extras.empty() || extras.back().sid != sid) {
    Extra& e = extras.emplace_back();
    e.sid = sid;
    e.parent = static_cast<int>(q.integer(3));
    e.position = static_cast<int>(q.integer(4));
    e.under = text_of(q, 5);
  }
  ExtraLine& line = extras.back().lines.emplace_back();
  line.depth = static_cast<int>(q.integer(6));
  line.tag = text_of(q, 7);
  line.pointer = text_of(q, 8);
  line.value = text_of(q, 9);
}

template <typename T>
void read_rows(Store& store, const char* sql, RecordId id,
               std::vector<T>& out) {
  Statement& q = store.statement(sql);
  q.bind(1, id);
  while (q.step()) take(q, out.emplace_back());
}

std::optional<StoreRecord> read_own_fields(Store& store, RecordId id) {
  Statement& q = store.statement(kRecordById);
  q.bind(1, id);
  if (!q.step()) return std::nullopt;
  StoreRecord r;
  take_record(q, r);
  q.reset();
  return r;
}

StoreError invalid(Store& store, const std::string& why) {
  return StoreError(StoreFault::kInvalid, store.path() + ": " + why);
}

char identifier_letter(RecordKind kind) {
  switch (kind) {
    case RecordKind::kPerson:
      return 'I';
    case RecordKind::kFamily:
      return 'F';
    case RecordKind::kSource:
      return 'S';
    case RecordKind::kRepository:
      return 'R';
    case RecordKind::kNote:
      return 'N';
    case RecordKind::kMedia:
      return 'O';
    case RecordKind::kSubmitter:
      return 'U';
    default:
      return 'X';
  }
}

// The sids of the link lines at record ID's end.
std::vector<int> link_sids(Store& store, RecordId id) {
  store.need_indexes();
  std::vector<int> sids;
  Statement& q = store.statement(
      "SELECT family_sid FROM link WHERE family = ?1 UNION ALL "
      "SELECT person_sid FROM link WHERE person = ?1");
  q.bind(1, id);
  while (q.step()) sids.push_back(static_cast<int>(q.integer(0)));
  return sids;
}

void check_structure(Store& store, const StoreRecord& r,
                     const std::vector<int>& link_side_sids) {
  // A record has a handful of structures: a sorted list is quicker to make
  // and search than a hash set.
  std::vector<int> sids(link_side_sids);
  std::vector<int> parents;
  auto add = [&](int sid, int parent) {
    sids.push_back(sid);
    parents.push_back(parent);
  };
  for (const Name& s : r.names) add(s.sid, s.parent);
  for (const Event& s : r.events) add(s.sid, s.parent);
  for (const Citation& s : r.citations) add(s.sid, s.parent);
  for (const NoteLink& s : r.notes) add(s.sid, s.parent);
  for (const MediaLink& s : r.media) add(s.sid, s.parent);
  for (const RepositoryLink& s : r.repositories) add(s.sid, s.parent);
  for (const Extra& s : r.extras) add(s.sid, s.parent);
  const std::string which = r.xref.empty() ? "a record" : r.xref;
  std::sort(sids.begin(), sids.end());
  for (std::size_t i = 0; i < sids.size(); ++i) {
    if (sids[i] < 1 || (i > 0 && sids[i] == sids[i - 1])) {
      throw invalid(store, which + ": structure number " +
                               std::to_string(sids[i]) + " is not unique");
    }
  }
  for (const Extra& s : r.extras) {
    if (s.lines.empty()) {
      throw invalid(store, which + ": an unknown structure without lines");
    }
  }
  for (int parent : parents) {
    if (parent != 0 && !std::binary_search(sids.begin(), sids.end(), parent)) {
      throw invalid(store, which + ": a structure under number " +
                               std::to_string(parent) + ", which it lacks");
    }
  }
}

// Inside a FamilyLoad, the rows are held and written many at a time.
void hold_structures(Store& store, HeldRows& held, const StoreRecord& r) {
  for (const Name& n : r.names) held.names.push_back({r.id, n});
  for (const Event& e : r.events) held.events.push_back({r.id, e});
  for (const Citation& c : r.citations) held.citations.push_back({r.id, c});
  for (const NoteLink& n : r.notes) held.notes.push_back({r.id, n});
  for (const MediaLink& m : r.media) held.media.push_back({r.id, m});
  for (const RepositoryLink& l : r.repositories) {
    held.repositories.push_back({r.id, l});
  }
  for (const Extra& x : r.extras) {
    for (std::size_t i = 0; i < x.lines.size(); ++i) {
      held.extra_lines.push_back({r.id, x.sid, static_cast<int>(i), x.parent,
                                  x.position, x.under, x.lines[i]});
    }
  }
  if (held.size() >= kHeldRowsPerWrite) store.write_held_rows();
}

void insert_structures(Store& store, const StoreRecord& r) {
  if (HeldRows* held = store.held_rows()) {
    hold_structures(store, *held, r);
    return;
  }
  for (const Name& n : r.names) {
    Statement& q =
        store.statement("INSERT INTO name (" NAME_COLUMNS
                        ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, r.id).bind(2, n.sid).bind(3, n.parent).bind(4, n.position);
    q.bind(5, n.tag).bind(6, n.value).bind(7, n.given).bind(8, n.surname);
    q.bind(9, n.surname_prefix).bind(10, n.name_prefix).bind(11, n.suffix);
    q.bind(12, n.nickname).bind(13, n.type).bind(14, n.folded);
    q.run();
  }
  for (const Event& e : r.events) {
    Statement& q = store.statement(
        "INSERT INTO event (" EVENT_COLUMNS
        ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, r.id).bind(2, e.sid).bind(3, e.parent).bind(4, e.position);
    q.bind(5, e.tag).bind(6, e.value).bind(7, e.type).bind(8, e.date);
    bind_optional(q, 9, e.date_key);
    bind_optional(q, 10, e.year_from);
    bind_optional(q, 11, e.year_to);
    q.bind(12, e.place).bind(13, e.age).bind(14, e.cause).bind(15, e.address);
    q.run();
  }
  for (const Citation& c : r.citations) {
    Statement& q = store.statement("INSERT INTO citation (" CITATION_COLUMNS
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, r.id).bind(2, c.sid).bind(3, c.parent).bind(4, c.position);
    bind_record_id(q, 5, c.source);
    q.bind(6, c.text).bind(7, c.page);
    bind_optional(q, 8, c.quality);
    q.run();
  }
  for (const NoteLink& n : r.notes) {
    Statement& q = store.statement("INSERT INTO note_link (" NOTE_COLUMNS
                                   ") VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(1, r.id).bind(2, n.sid).bind(3, n.parent).bind(4, n.position);
    bind_record_id(q, 5, n.note);
    q.bind(6, n.text);
    q.run();
  }
  for (const MediaLink& m : r.media) {
    Statement& q = store.statement("INSERT INTO media_link (" MEDIA_COLUMNS
                                   ") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    q.bind(1, r.id).bind(2, m.sid).bind(3, m.parent).bind(4, m.position);
    bind_record_id(q, 5, m.media);
    q.bind(6, m.file).bind(7, m.format).bind(8, m.title);
    q.run();
  }
  for (const RepositoryLink& l : r.repositories) {
    Statement& q =
        store.statement("INSERT INTO repository_link (" REPOSITORY_COLUMNS
                        ") VALUES (?, ?, ?, ?, ?, ?)");
    q.bind(1, r.id).bind(2, l.sid).bind(3, l.parent).bind(4, l.position);
    bind_record_id(q, 5, l.repository);
    q.bind(6, l.call_number);
    q.run();
  }
  for (const Extra& x : r.extras) {
    for (std::size_t i = 0; i < x.lines.size(); ++i) {
      const ExtraLine& line = x.lines[i];
      Statement& q = store.statement("INSERT INTO extra_line (" EXTRA_COLUMNS
                                     ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
      q.bind(1, r.id).bind(2, x.sid).bind(3, static_cast<std::int64_t>(i));
      q.bind(4, x.parent).bind(5, x.position).bind(6, x.under);
      q.bind(7, line.depth).bind(8, line.tag).bind(9, line.pointer);
      q.bind(10, line.value);
      q.run();
    }
  }
}

void delete_structures(Store& store, RecordId id) {
  store.statement("DELETE FROM name WHERE record = ?").bind(1, id).run();
  store.statement("DELETE FROM event WHERE record = ?").bind(1, id).run();
  store.statement("DELETE FROM citation WHERE record = ?").bind(1, id).run();
  store.statement("DELETE FROM note_link WHERE record = ?").bind(1, id).run();
  store.statement("DELETE FROM media_link WHERE record = ?").bind(1, id).run();
  store.statement("DELETE FROM repository_link WHERE record = ?")
      .bind(1, id)
      .run();
  store.statement("DELETE FROM extra_line WHERE record = ?").bind(1, id).run();
}

// Whether RECORD has any of the fields of sources, repositories,
// submitters and media.
bool has_kind_fields(const StoreRecord& r) {
  for (const std::string* field :
       {&r.title, &r.author, &r.publication, &r.abbreviation, &r.text, &r.name,
        &r.address, &r.file, &r.format}) {
    if (!field->empty()) return true;
  }
  return false;
}

// Binds RECORD's own fields from kind on, the first COUNT of them.
void bind_record_fields(Statement& q, const StoreRecord& r, int count = 15) {
  q.bind(1, static_cast<std::int64_t>(r.kind)).bind(2, r.tag);
  if (r.xref.empty()) {
    q.bind_null(3);
  } else {
    q.bind(3, r.xref);
  }
  q.bind(4, r.value).bind(5, r.revision).bind(6, r.sex);
  if (count == 6) return;
  q.bind(7, r.title);
  q.bind(8, r.author).bind(9, r.publication).bind(10, r.abbreviation);
  q.bind(11, r.text).bind(12, r.name).bind(13, r.address).bind(14, r.file);
  q.bind(15, r.format);
}

}  // namespace

std::optional<StoreRecord> read_record(Store& store, RecordId id) {
  ReadTransaction snapshot(store);
  std::optional<StoreRecord> r = read_own_fields(store, id);
  if (!r) return r;
  read_rows(store, kNamesOf, id, r->names);
  read_rows(store, kEventsOf, id, r->events);
  read_rows(store, kCitationsOf, id, r->citations);
  read_rows(store, kNotesOf, id, r->notes);
  read_rows(store, kMediaOf, id, r->media);
  read_rows(store, kRepositoriesOf, id, r->repositories);
  Statement& q = store.statement(kExtrasOf);
  q.bind(1, id);
  while (q.step()) take_extra_line(q, r->extras);
  r->links = links_of(store, id);
  return r;
}

std::optional<StoreRecord> read_brief_record(Store& store, RecordId id) {
  ReadTransaction snapshot(store);
  std::optional<StoreRecord> r = read_own_fields(store, id);
  if (!r) return r;
  read_rows(store, kNamesOf, id, r->names);
  read_rows(store, kEventsOf, id, r->events);
  return r;
}

RecordId find_identifier(Store& store, std::string_view xref) {
  Statement& q =
      store.statement_keeping_held_rows("SELECT id FROM record WHERE xref = ?");
  q.bind(1, xref);
  RecordId id = q.step() ? q.integer(0) : 0;
  q.reset();
  return id;
}

std::string new_identifier(Transaction& tx, RecordKind kind) {
  Store& store = tx.store();
  const std::string letter(1, identifier_letter(kind));
  const std::string key = std::string("next_") + letter;
  Statement& counter =
      store.statement_keeping_held_rows("SELECT value FROM meta WHERE key = ?");
  counter.bind(1, key);
  std::int64_t next =
      counter.step() ? std::stoll(std::string(counter.text(0))) : 0;
  counter.reset();
  if (next == 0) {
    // The first new identifier of this letter: above every number read.
    const std::string pattern = letter + "[0-9]*";
    Statement& most = store.statement_keeping_held_rows(
        "SELECT max(CAST(substr(xref, 2) AS INTEGER)) FROM record "
        "WHERE xref GLOB ?");
    most.bind(1, pattern);
    next = (most.step() ? most.integer(0) : 0) + 1;
    most.reset();
  }
  std::string xref = letter + std::to_string(next);
  while (find_identifier(store, xref) != 0)
    xref = letter + std::to_string(++next);
  store
      .statement_keeping_held_rows(
          "INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)")
      .bind(1, key)
      .bind(2, std::to_string(next + 1))
      .run();
  return xref;
}

namespace {

// write_record and add_numbered_record: a new record gets ID (0: the next
// free row id); its structures may hang under SIDES, the sids of its link
// lines.
void store_record(Transaction& tx, StoreRecord& record, RecordId id,
                  std::vector<int> sides) {
  Store& store = tx.store();
  const bool adding = record.id == 0;
  if (!adding) {
    Statement& q = store.statement("SELECT revision FROM record WHERE id = ?");
    q.bind(1, record.id);
    if (!q.step()) {
      throw StoreError(
          StoreFault::kStale,
          store.path() + ": " + record.xref + " was deleted since it was read");
    }
    const std::int64_t stored = q.integer(0);
    q.reset();
    if (stored != record.revision) {
      throw StoreError(StoreFault::kStale,
                       store.path() + ": " + record.xref +
                           " was changed by another program since it was "
                           "read");
    }
    sides = link_sids(store, record.id);
  }
  check_structure(store, record, sides);
  const bool new_xref =
      record.xref.empty() && record.kind != RecordKind::kHeader;
  if (new_xref) record.xref = new_identifier(tx, record.kind);
  const std::int64_t old_revision = record.revision;
  record.revision = tx.revision();
  try {
    if (adding && !has_kind_fields(record)) {
      // An individual or a family, as most records are: the fields of the
      // other kinds take the table's default, "", unbound.
      Statement& q = store.statement_keeping_held_rows(
          "INSERT INTO record (kind, tag, xref, value, revision, sex, id) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)");
      bind_record_fields(q, record, 6);
      bind_record_id(q, 7, id);
      q.run();
      record.id = store.last_insert_id();
    } else if (adding) {
      Statement& q = store.statement_keeping_held_rows(
          "INSERT INTO record (kind, tag, xref, value, revision, sex, title, "
          "author, publication, abbreviation, text, name, address, file, "
          "format, id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?)");
      bind_record_fields(q, record);
      bind_record_id(q, 16, id);
      q.run();
      record.id = store.last_insert_id();
    } else {
      Statement& q = store.statement(
          "UPDATE record SET kind = ?, tag = ?, xref = ?, value = ?, "
          "revision = ?, sex = ?, title = ?, author = ?, publication = ?, "
          "abbreviation = ?, text = ?, name = ?, address = ?, file = ?, "
          "format = ? WHERE id = ?");
      bind_record_fields(q, record);
      q.bind(16, record.id);
      q.run();
      delete_structures(store, record.id);
    }
    insert_structures(store, record);
  } catch (const StoreError& e) {
    if (adding) record.id = 0;
    if (new_xref) record.xref.clear();
    record.revision = old_revision;
    // The identifier's uniqueness is the table's: no query per record.
    if (e.fault() == StoreFault::kInvalid &&
        std::string_view(e.what()).find("record.xref") != std::string::npos) {
      throw invalid(store, "the identifier " + record.xref + " is taken");
    }
    throw;
  }
}

}  // namespace

void write_record(Transaction& tx, StoreRecord& record) {
  store_record(tx, record, 0, {});
}

void add_numbered_record(Transaction& tx, StoreRecord& record, RecordId id,
                         std::span<const int> link_sids) {
  if (record.id != 0 || id <= 0) {
    throw invalid(tx.store(), "a numbered record must be new, with an id");
  }
  store_record(tx, record, id,
               std::vector<int>(link_sids.begin(), link_sids.end()));
}

void clear_family(Transaction& tx) {
  Store& store = tx.store();
  if (tx.records_undo()) {
    // The session records row by row what an undo would put back.
    store.execute(
        "DELETE FROM link; DELETE FROM extra_line; DELETE FROM "
        "repository_link; DELETE FROM media_link; DELETE FROM note_link; "
        "DELETE FROM citation; DELETE FROM event; DELETE FROM name; "
        "DELETE FROM record");
  } else {
    // Dropped and made anew rather than emptied: a DELETE goes row by row
    // through every index and foreign key, and takes longer than the load
    // that follows. What refers to a record goes first, so that no foreign
    // key of a dropped table is left to check. The indexes come back at the
    // commit, or at the first read that needs one.
    store.reset_statements();
    for (int i = static_cast<int>(std::size(kFamilyTables)) - 1; i >= 0; --i) {
      store.execute((std::string("DROP TABLE ") + kFamilyTables[i]).c_str());
    }
    for (const char* table : kFamilyTables) {
      for (int i = 0; i < kStoreTableCount; ++i) {
        if (std::string_view(kStoreTables[i].name) == table) {
          store.execute(kStoreTables[i].sql);
        }
      }
    }
    store.defer_indexes();
  }
  // The view's records stood for people of the family that goes.
  store.execute(
      "DELETE FROM undo; DELETE FROM view_record; DELETE FROM meta WHERE key "
      "GLOB 'next_*'");
}

void delete_record(Transaction& tx, RecordId id) {
  Store& store = tx.store();
  store.need_indexes();
  std::optional<StoreRecord> r = read_own_fields(store, id);
  if (!r) throw invalid(store, "there is no record " + std::to_string(id));
  for (const Link& link : links_of(store, id)) remove_link(tx, link.id);

  // Structures of other records that point here, and what hangs under them.
  struct Pointer {
    RecordId record;
    int sid;
  };
  std::vector<Pointer> pointers;
  const char* const queries[] = {
      "SELECT record, sid FROM citation WHERE source = ?",
      "SELECT record, sid FROM note_link WHERE note = ?",
      "SELECT record, sid FROM media_link WHERE media = ?",
      "SELECT record, sid FROM repository_link WHERE repository = ?",
  };
  for (const char* sql : queries) {
    Statement& q = store.statement(sql);
    q.bind(1, id);
    while (q.step()) {
      if (q.integer(0) != id) {
        pointers.push_back({q.integer(0), static_cast<int>(q.integer(1))});
      }
    }
  }
  for (const Pointer& p : pointers) {
    remove_subtree(tx, p.record, p.sid);
    touch_record(tx, p.record);
  }
  if (!r->xref.empty()) remove_extra_lines_pointing_at(tx, r->xref, id);

  delete_structures(store, id);
  store.statement("DELETE FROM record WHERE id = ?").bind(1, id).run();
}

}  // namespace lin

namespace lin {

struct RecordScan::Cursors {
  explicit Cursors(Store& s)
      : store(s),
        records(s, kScanRecords),
        names(s, kScanNames),
        events(s, kScanEvents),
        citations(s, kScanCitations),
        notes(s, kScanNotes),
        media(s, kScanMedia),
        repositories(s, kScanRepositories),
        extras(s, kScanExtras),
        family_links(s, kScanFamilyLinks),
        person_links(s, kScanPersonLinks) {}

  Store& store;
  bool own_transaction = false;
  Statement records, names, events, citations, notes, media, repositories,
      extras, family_links, person_links;
  // Whether each cursor stands on a row not yet taken.
  bool live[9] = {};
  bool started = false;
};

RecordScan::RecordScan(Store& store)
    : cursors_(std::make_unique<Cursors>(store)) {
  // The links come in the order of their covering indexes.
  store.need_indexes();
  // One snapshot for every table: a save made meanwhile is seen whole or
  // not at all.
  if (!store.in_transaction) {
    store.execute("BEGIN");
    cursors_->own_transaction = true;
    store.in_transaction = true;
  }
}

RecordScan::~RecordScan() {
  Cursors& c = *cursors_;
  for (Statement* q :
       {&c.records, &c.names, &c.events, &c.citations, &c.notes, &c.media,
        &c.repositories, &c.extras, &c.family_links, &c.person_links}) {
    q->reset();
  }
  if (c.own_transaction) {
    sqlite3_exec(c.store.connection(), "COMMIT", nullptr, nullptr, nullptr);
    c.store.in_transaction = false;
  }
}

namespace {

template <typename T>
void take_rows(Statement& q, bool& live, RecordId id, std::vector<T>& out) {
  // Rows of no record (foreign keys forbid them) are passed over.
  while (live && q.integer(0) < id) live = q.step();
  while (live && q.integer(0) == id) {
    take(q, out.emplace_back());
    live = q.step();
  }
}

}  // namespace

bool RecordScan::next(StoreRecord& record) {
  Cursors& c = *cursors_;
  Statement* const tables[] = {&c.names,  &c.events,       &c.citations,
                               &c.notes,  &c.media,        &c.repositories,
                               &c.extras, &c.family_links, &c.person_links};
  if (!c.started) {
    for (int i = 0; i < 9; ++i) c.live[i] = tables[i]->step();
    c.started = true;
  }
  if (!c.records.step()) return false;
  record = StoreRecord();
  take_record(c.records, record);
  const RecordId id = record.id;
  take_rows(c.names, c.live[0], id, record.names);
  take_rows(c.events, c.live[1], id, record.events);
  take_rows(c.citations, c.live[2], id, record.citations);
  take_rows(c.notes, c.live[3], id, record.notes);
  take_rows(c.media, c.live[4], id, record.media);
  take_rows(c.repositories, c.live[5], id, record.repositories);
  while (c.live[6] && c.extras.integer(0) < id) c.live[6] = c.extras.step();
  while (c.live[6] && c.extras.integer(0) == id) {
    take_extra_line(c.extras, record.extras);
    c.live[6] = c.extras.step();
  }
  while (c.live[7] && c.family_links.integer(0) < id) {
    c.live[7] = c.family_links.step();
  }
  while (c.live[7] && c.family_links.integer(0) == id) {
    take_link(c.family_links, record.links.emplace_back());
    c.live[7] = c.family_links.step();
  }
  put_in_family_order(record.links);
  while (c.live[8] && c.person_links.integer(3) < id) {
    c.live[8] = c.person_links.step();
  }
  while (c.live[8] && c.person_links.integer(3) == id) {
    take_link(c.person_links, record.links.emplace_back());
    c.live[8] = c.person_links.step();
  }
  return true;
}

}  // namespace lin
