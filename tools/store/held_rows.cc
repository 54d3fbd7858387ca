#include "store/held_rows.h"

#include <new>
#include <optional>
#include <string>

#include "store/sqlite.h"
#include "store/store.h"
#include "store/structure_rows.h"

namespace lin {

namespace {

// The values of a held row, column by column, as SQLite takes them. Texts
// are passed without a copy: the rows outlive the statement that reads
// them.
void result(sqlite3_context* c, std::int64_t value) {
  sqlite3_result_int64(c, value);
}
void result(sqlite3_context* c, const std::string& text) {
  sqlite3_result_text(c, text.data(), static_cast<int>(text.size()),
                      SQLITE_STATIC);
}
template <typename T>
void result(sqlite3_context* c, const std::optional<T>& value) {
  if (value) {
    sqlite3_result_int64(c, *value);
  } else {
    sqlite3_result_null(c);
  }
}
// A record id of 0 is stored as NULL: none.
void result_id(sqlite3_context* c, RecordId id) {
  if (id != 0) {
    sqlite3_result_int64(c, id);
  } else {
    sqlite3_result_null(c);
  }
}

template <typename T>
bool key_column(sqlite3_context* c, const Held<T>& h, int column) {
  switch (column) {
    case 0:
      result(c, h.record);
      return true;
    case 1:
      result(c, h.row.sid);
      return true;
    case 2:
      result(c, h.row.parent);
      return true;
    case 3:
      result(c, h.row.position);
      return true;
  }
  return false;
}

// For each kind of held row: its virtual table's name and columns, the
// insert that reads it, and its columns' values, in the order of the
// table's column list (structure_rows.h).
template <typename Row>
struct HeldTable;

template <>
struct HeldTable<Held<Name>> {
  static constexpr char kName[] = "lineacle_held_name";
  static constexpr char kColumns[] = "CREATE TABLE x(" NAME_COLUMNS ")";
  static constexpr char kInsert[] = "INSERT OR FAIL INTO name (" NAME_COLUMNS
                                    ") SELECT * FROM lineacle_held_name";
  static void column(sqlite3_context* c, const Held<Name>& h, int column) {
    if (key_column(c, h, column)) return;
    const Name& n = h.row;
    const std::string* const texts[] = {
        &n.tag,         &n.value,  &n.given,    &n.surname, &n.surname_prefix,
        &n.name_prefix, &n.suffix, &n.nickname, &n.type,    &n.folded};
    result(c, *texts[column - 4]);
  }
};

template <>
struct HeldTable<Held<Event>> {
  static constexpr char kName[] = "lineacle_held_event";
  static constexpr char kColumns[] = "CREATE TABLE x(" EVENT_COLUMNS ")";
  static constexpr char kInsert[] = "INSERT OR FAIL INTO event (" EVENT_COLUMNS
                                    ") SELECT * FROM lineacle_held_event";
  static void column(sqlite3_context* c, const Held<Event>& h, int column) {
    if (key_column(c, h, column)) return;
    const Event& e = h.row;
    switch (column) {
      case 4:
        return result(c, e.tag);
      case 5:
        return result(c, e.value);
      case 6:
        return result(c, e.type);
      case 7:
        return result(c, e.date);
      case 8:
        return result(c, e.date_key);
      case 9:
        return result(c, e.year_from);
      case 10:
        return result(c, e.year_to);
      case 11:
        return result(c, e.place);
      case 12:
        return result(c, e.age);
      case 13:
        return result(c, e.cause);
      default:
        return result(c, e.address);
    }
  }
};

template <>
struct HeldTable<Held<Citation>> {
  static constexpr char kName[] = "lineacle_held_citation";
  static constexpr char kColumns[] = "CREATE TABLE x(" CITATION_COLUMNS ")";
  static constexpr char kInsert[] =
      "INSERT OR FAIL INTO citation (" CITATION_COLUMNS
      ") SELECT * FROM lineacle_held_citation";
  static void column(sqlite3_context* c, const Held<Citation>& h, int column) {
    if (key_column(c, h, column)) return;
    switch (column) {
      case 4:
        return result_id(c, h.row.source);
      case 5:
        return result(c, h.row.text);
      case 6:
        return result(c, h.row.page);
      default:
        return result(c, h.row.quality);
    }
  }
};

template <>
struct HeldTable<Held<NoteLink>> {
  static constexpr char kName[] = "lineacle_held_note_link";
  static constexpr char kColumns[] = "CREATE TABLE x(" NOTE_COLUMNS ")";
  static constexpr char kInsert[] =
      "INSERT OR FAIL INTO note_link (" NOTE_COLUMNS
      ") SELECT * FROM lineacle_held_note_link";
  static void column(sqlite3_context* c, const Held<NoteLink>& h, int column) {
    if (key_column(c, h, column)) return;
    if (column == 4) return result_id(c, h.row.note);
    result(c, h.row.text);
  }
};

template <>
struct HeldTable<Held<MediaLink>> {
  static constexpr char kName[] = "lineacle_held_media_link";
  static constexpr char kColumns[] = "CREATE TABLE x(" MEDIA_COLUMNS ")";
  static constexpr char kInsert[] =
      "INSERT OR FAIL INTO media_link (" MEDIA_COLUMNS
      ") SELECT * FROM lineacle_held_media_link";
  static void column(sqlite3_context* c, const Held<MediaLink>& h, int column) {
    if (key_column(c, h, column)) return;
    switch (column) {
      case 4:
        return result_id(c, h.row.media);
      case 5:
        return result(c, h.row.file);
      case 6:
        return result(c, h.row.format);
      default:
        return result(c, h.row.title);
    }
  }
};

template <>
struct HeldTable<Held<RepositoryLink>> {
  static constexpr char kName[] = "lineacle_held_repository_link";
  static constexpr char kColumns[] = "CREATE TABLE x(" REPOSITORY_COLUMNS ")";
  static constexpr char kInsert[] =
      "INSERT OR FAIL INTO repository_link (" REPOSITORY_COLUMNS
      ") SELECT * FROM lineacle_held_repository_link";
  static void column(sqlite3_context* c, const Held<RepositoryLink>& h,
                     int column) {
    if (key_column(c, h, column)) return;
    if (column == 4) return result_id(c, h.row.repository);
    result(c, h.row.call_number);
  }
};

template <>
struct HeldTable<HeldExtraLine> {
  static constexpr char kName[] = "lineacle_held_extra_line";
  static constexpr char kColumns[] = "CREATE TABLE x(" EXTRA_COLUMNS ")";
  static constexpr char kInsert[] =
      "INSERT OR FAIL INTO extra_line (" EXTRA_COLUMNS
      ") SELECT * FROM lineacle_held_extra_line";
  static void column(sqlite3_context* c, const HeldExtraLine& h, int column) {
    switch (column) {
      case 0:
        return result(c, h.record);
      case 1:
        return result(c, h.sid);
      case 2:
        return result(c, h.line);
      case 3:
        return result(c, h.parent);
      case 4:
        return result(c, h.position);
      case 5:
        return result(c, h.under);
      case 6:
        return result(c, h.text.depth);
      case 7:
        return result(c, h.text.tag);
      case 8:
        return result(c, h.text.pointer);
      default:
        return result(c, h.text.value);
    }
  }
};

template <>
struct HeldTable<Link> {
  static constexpr char kName[] = "lineacle_held_link";
  static constexpr char kColumns[] = "CREATE TABLE x(" LINK_COLUMNS ")";
  static constexpr char kInsert[] = "INSERT OR FAIL INTO link (" LINK_COLUMNS
                                    ") SELECT * FROM lineacle_held_link";
  static void column(sqlite3_context* c, const Link& l, int column) {
    switch (column) {
      case 0:
        return result(c, l.family);
      case 1:
        return result(c, l.family_sid);
      case 2:
        return result(c, l.family_position);
      case 3:
        return result(c, l.person);
      case 4:
        return result(c, static_cast<std::int64_t>(l.role));
      case 5:
        return result(c, l.pedigree);
      case 6:
        return result(c, l.person_sid);
      case 7:
        return result(c, l.person_position);
      default:
        return result(
            c, std::int64_t{(l.in_family ? 1 : 0) | (l.in_person ? 2 : 0)});
    }
  }
};

// An eponymous virtual table over a vector of held rows: it exists on
// every connection of a store without being made, reads the rows in
// order, and may only be named in a statement of the program itself, never
// from a view or trigger of the file.
template <typename Row>
struct VirtualTable {
  struct Table {
    sqlite3_vtab base{};
    const std::vector<Row>* rows = nullptr;
  };
  struct Cursor {
    sqlite3_vtab_cursor base{};
    std::size_t at = 0;
  };

  static int connect(sqlite3* db, void* aux, int, const char* const*,
                     sqlite3_vtab** out, char**) {
    int rc = sqlite3_declare_vtab(db, HeldTable<Row>::kColumns);
    if (rc != SQLITE_OK) return rc;
    sqlite3_vtab_config(db, SQLITE_VTAB_DIRECTONLY);
    Table* table = new (std::nothrow) Table;
    if (table == nullptr) return SQLITE_NOMEM;
    table->rows = static_cast<const std::vector<Row>*>(aux);
    *out = &table->base;
    return SQLITE_OK;
  }
  static int best_index(sqlite3_vtab* vtab, sqlite3_index_info* info) {
    const Table* table = reinterpret_cast<Table*>(vtab);
    info->estimatedRows = static_cast<sqlite3_int64>(table->rows->size());
    info->estimatedCost = static_cast<double>(table->rows->size());
    return SQLITE_OK;
  }
  static int disconnect(sqlite3_vtab* vtab) {
    delete reinterpret_cast<Table*>(vtab);
    return SQLITE_OK;
  }
  static int open_cursor(sqlite3_vtab*, sqlite3_vtab_cursor** out) {
    Cursor* cursor = new (std::nothrow) Cursor;
    if (cursor == nullptr) return SQLITE_NOMEM;
    *out = &cursor->base;
    return SQLITE_OK;
  }
  static int close_cursor(sqlite3_vtab_cursor* cursor) {
    delete reinterpret_cast<Cursor*>(cursor);
    return SQLITE_OK;
  }
  static int filter(sqlite3_vtab_cursor* cursor, int, const char*, int,
                    sqlite3_value**) {
    reinterpret_cast<Cursor*>(cursor)->at = 0;
    return SQLITE_OK;
  }
  static int next(sqlite3_vtab_cursor* cursor) {
    ++reinterpret_cast<Cursor*>(cursor)->at;
    return SQLITE_OK;
  }
  static const std::vector<Row>& rows_of(sqlite3_vtab_cursor* cursor) {
    return *reinterpret_cast<Table*>(cursor->pVtab)->rows;
  }
  static int eof(sqlite3_vtab_cursor* cursor) {
    return reinterpret_cast<Cursor*>(cursor)->at >= rows_of(cursor).size();
  }
  static int column(sqlite3_vtab_cursor* cursor, sqlite3_context* c, int n) {
    HeldTable<Row>::column(
        c, rows_of(cursor)[reinterpret_cast<Cursor*>(cursor)->at], n);
    return SQLITE_OK;
  }
  static int rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* out) {
    *out = static_cast<sqlite3_int64>(reinterpret_cast<Cursor*>(cursor)->at);
    return SQLITE_OK;
  }

  static const sqlite3_module* module() {
    static const sqlite3_module m = [] {
      sqlite3_module made{};
      // No xCreate: eponymous only, never made by CREATE VIRTUAL TABLE.
      made.xConnect = connect;
      made.xBestIndex = best_index;
      made.xDisconnect = disconnect;
      made.xDestroy = disconnect;
      made.xOpen = open_cursor;
      made.xClose = close_cursor;
      made.xFilter = filter;
      made.xNext = next;
      made.xEof = eof;
      made.xColumn = column;
      made.xRowid = rowid;
      return made;
    }();
    return &m;
  }

  static void add(sqlite3* db, std::vector<Row>& rows) {
    sqlite3_create_module_v2(db, HeldTable<Row>::kName, module(), &rows,
                             nullptr);
  }

  static void write(Store& store, std::vector<Row>& rows) {
    if (rows.empty()) return;
    store.statement_keeping_held_rows(HeldTable<Row>::kInsert).run();
  }
};

}  // namespace

std::size_t HeldRows::size() const {
  return names.size() + events.size() + citations.size() + notes.size() +
         media.size() + repositories.size() + extra_lines.size() + links.size();
}

void HeldRows::clear() {
  names.clear();
  events.clear();
  citations.clear();
  notes.clear();
  media.clear();
  repositories.clear();
  extra_lines.clear();
  links.clear();
}

void HeldRows::release() {
  std::vector<Held<Name>>().swap(names);
  std::vector<Held<Event>>().swap(events);
  std::vector<Held<Citation>>().swap(citations);
  std::vector<Held<NoteLink>>().swap(notes);
  std::vector<Held<MediaLink>>().swap(media);
  std::vector<Held<RepositoryLink>>().swap(repositories);
  std::vector<HeldExtraLine>().swap(extra_lines);
  std::vector<Link>().swap(links);
}

void register_held_row_tables(sqlite3* db, HeldRows& rows) {
  VirtualTable<Held<Name>>::add(db, rows.names);
  VirtualTable<Held<Event>>::add(db, rows.events);
  VirtualTable<Held<Citation>>::add(db, rows.citations);
  VirtualTable<Held<NoteLink>>::add(db, rows.notes);
  VirtualTable<Held<MediaLink>>::add(db, rows.media);
  VirtualTable<Held<RepositoryLink>>::add(db, rows.repositories);
  VirtualTable<HeldExtraLine>::add(db, rows.extra_lines);
  VirtualTable<Link>::add(db, rows.links);
}

void write_held_rows(Store& store, HeldRows& rows) {
  try {
    VirtualTable<Held<Name>>::write(store, rows.names);
    VirtualTable<Held<Event>>::write(store, rows.events);
    VirtualTable<Held<Citation>>::write(store, rows.citations);
    VirtualTable<Held<NoteLink>>::write(store, rows.notes);
    VirtualTable<Held<MediaLink>>::write(store, rows.media);
    VirtualTable<Held<RepositoryLink>>::write(store, rows.repositories);
    VirtualTable<HeldExtraLine>::write(store, rows.extra_lines);
    VirtualTable<Link>::write(store, rows.links);
  } catch (...) {
    rows.clear();
    throw;
  }
  rows.clear();
}

}  // namespace lin
