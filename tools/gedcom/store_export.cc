#include "gedcom/store_export.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "gedcom/gedcom_line_writer.h"
#include "store/link_graph.h"
#include "store/record_io.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/transaction.h"

#ifndef LINEACLE_VERSION
#define LINEACLE_VERSION "0"
#endif

namespace lin {

namespace {

enum class Part : std::uint8_t {
  kName,
  kEvent,
  kCitation,
  kNote,
  kMedia,
  kRepository,
  kExtra,
  kLink
};

// A substructure of a record, where it goes: its parent, and its place
// among the parent's substructures.
struct Item {
  int parent = 0;
  int position = 0;
  int sid = 0;
  Part part = Part::kName;
  std::size_t index = 0;  // into the record's vector of that part
};

// Who is left out or hidden, by record id.
struct Privacy {
  std::unordered_set<RecordId> living;        // hidden or left out
  std::unordered_set<RecordId> families_out;  // left with no member
  std::unordered_set<RecordId> private_families;  // a partner living
  // The identifiers of the records left out: lines pointing at them go.
  std::unordered_set<std::string> xrefs_out;
  // Shared notes and media pointed at from anywhere in the store.
  std::unordered_set<RecordId> pointed_at;
};

// A record's text inside the buffer of its kind.
struct Written {
  RecordId id = 0;
  std::size_t start = 0, end = 0;
};

struct Writer {
  Store& store;
  const StoreExportOptions& options;
  GedcomVersion version;
  std::vector<std::string> xrefs;  // by record id
  Privacy privacy;
  bool hiding = false;
  // What was written pointing at a note or media record.
  std::unordered_set<RecordId> kept_pointers;
  std::unordered_set<std::string> kept_xrefs;
  StoreExportCounts counts;

  // The record being written and its substructures in writing order.
  const StoreRecord* record = nullptr;
  std::vector<Item> items;
  std::string* out = nullptr;
};

const std::string& xref_of(const Writer& w, RecordId id) {
  static const std::string kNone;
  if (id <= 0 || id >= static_cast<RecordId>(w.xrefs.size())) return kNone;
  return w.xrefs[static_cast<std::size_t>(id)];
}

bool is_living(const Writer& w, RecordId person) {
  return w.hiding && w.privacy.living.count(person) != 0;
}

bool is_omitted(const Writer& w, RecordId id) {
  return w.options.living == LivingPeople::kOmit &&
         (w.privacy.living.count(id) != 0 ||
          w.privacy.families_out.count(id) != 0);
}

void text_line(Writer& w, int level, std::string_view tag,
               std::string_view text) {
  put_text_line(*w.out, w.version, level, {}, tag, text);
}

// A field's line, when it has a value, with the unknown lines kept under
// it.
void field(Writer& w, int level, int sid, std::string_view tag,
           std::string_view value);

void pointer_line(Writer& w, int level, std::string_view tag, RecordId to) {
  w.kept_pointers.insert(to);
  put_pointer_line(*w.out, level, {}, tag, xref_of(w, to));
}

// The lines of EXTRA from LEVEL down, but a line pointing at a record left
// out, with the lines beneath it.
void extra_lines(Writer& w, int level, const Extra& extra) {
  int skip_deeper_than = INT_MAX;
  for (const ExtraLine& line : extra.lines) {
    if (line.depth > skip_deeper_than) continue;
    skip_deeper_than = INT_MAX;
    if (!line.pointer.empty() && w.privacy.xrefs_out.count(line.pointer)) {
      skip_deeper_than = line.depth;
      continue;
    }
    const int at = level + line.depth;
    if (!line.pointer.empty()) {
      w.kept_xrefs.insert(line.pointer);
      if (line.value.empty()) {
        put_pointer_line(*w.out, at, {}, line.tag, line.pointer);
      } else {
        // A pointer and a text on one line: the text after the pointer.
        text_line(w, at, line.tag + " @" + line.pointer + "@", line.value);
      }
    } else {
      text_line(w, at, line.tag, line.value);
    }
  }
}

// The extras of structure SID kept under its field TAG, in their order.
void extras_under(Writer& w, int level, int sid, std::string_view tag) {
  std::vector<const Extra*> under;
  for (const Extra& e : w.record->extras) {
    if (e.parent == sid && !e.under.empty() && e.under == tag) {
      under.push_back(&e);
    }
  }
  std::stable_sort(under.begin(), under.end(),
                   [](const Extra* a, const Extra* b) {
                     return a->position < b->position;
                   });
  for (const Extra* e : under) extra_lines(w, level, *e);
}

bool has_extras_under(const Writer& w, int sid, std::string_view tag) {
  for (const Extra& e : w.record->extras) {
    if (e.parent == sid && e.under == tag) return true;
  }
  return false;
}

// An empty field is left out, unless unknown lines hang under it: they
// keep it, bare.
void field(Writer& w, int level, int sid, std::string_view tag,
           std::string_view value) {
  if (value.empty() && !has_extras_under(w, sid, tag)) return;
  text_line(w, level, tag, value);
  extras_under(w, level + 1, sid, tag);
}

void children(Writer& w, int level, int parent);

void name_structure(Writer& w, int level, const Name& n) {
  text_line(w, level, n.tag, n.value);
  extras_under(w, level + 1, n.sid, n.tag);
  field(w, level + 1, n.sid, "TYPE", n.type);
  field(w, level + 1, n.sid, "NPFX", n.name_prefix);
  field(w, level + 1, n.sid, "GIVN", n.given);
  field(w, level + 1, n.sid, "NICK", n.nickname);
  field(w, level + 1, n.sid, "SPFX", n.surname_prefix);
  field(w, level + 1, n.sid, "SURN", n.surname);
  field(w, level + 1, n.sid, "NSFX", n.suffix);
  children(w, level + 1, n.sid);
}

void event_structure(Writer& w, int level, const Event& e) {
  text_line(w, level, e.tag, e.value);
  extras_under(w, level + 1, e.sid, e.tag);
  field(w, level + 1, e.sid, "TYPE", e.type);
  field(w, level + 1, e.sid, "DATE", e.date);
  field(w, level + 1, e.sid, "PLAC", e.place);
  field(w, level + 1, e.sid, "ADDR", e.address);
  field(w, level + 1, e.sid, "AGE", e.age);
  field(w, level + 1, e.sid, "CAUS", e.cause);
  children(w, level + 1, e.sid);
}

void citation_structure(Writer& w, int level, const Citation& c) {
  if (c.source != 0) {
    pointer_line(w, level, "SOUR", c.source);
  } else {
    text_line(w, level, "SOUR", c.text);
  }
  extras_under(w, level + 1, c.sid, "SOUR");
  field(w, level + 1, c.sid, "PAGE", c.page);
  if (c.quality) {
    field(w, level + 1, c.sid, "QUAY", std::to_string(*c.quality));
  }
  children(w, level + 1, c.sid);
}

void note_structure(Writer& w, int level, const NoteLink& n) {
  if (n.note != 0) {
    pointer_line(w, level, w.version == GedcomVersion::k70 ? "SNOTE" : "NOTE",
                 n.note);
  } else {
    text_line(w, level, "NOTE", n.text);
  }
  children(w, level + 1, n.sid);
}

// A file with its format and title: FORM under FILE, the title at TITLE's
// level (under FILE in a record, beside it in an inline link).
void media_file(Writer& w, int level, int title_level, int sid,
                const std::string& file, const std::string& format,
                const std::string& title) {
  const bool title_under_file = title_level > level;
  // What goes under FILE needs the FILE line, bare when it has no file.
  if (file.empty() && (!format.empty() || has_extras_under(w, sid, "FORM") ||
                       (title_under_file && (!title.empty() ||
                                             has_extras_under(w, sid, "TITL"))))) {
    text_line(w, level, "FILE", "");
    extras_under(w, level + 1, sid, "FILE");
  } else {
    field(w, level, sid, "FILE", file);
  }
  field(w, level + 1, sid, "FORM", format);
  field(w, title_level, sid, "TITL", title);
}

void media_structure(Writer& w, int level, const MediaLink& m) {
  if (m.media != 0) {
    pointer_line(w, level, "OBJE", m.media);
  } else {
    text_line(w, level, "OBJE", "");
    media_file(w, level + 1, level + 1, m.sid, m.file, m.format, m.title);
  }
  children(w, level + 1, m.sid);
}

void repository_structure(Writer& w, int level, const RepositoryLink& r) {
  if (r.repository != 0) {
    pointer_line(w, level, "REPO", r.repository);
  } else {
    text_line(w, level, "REPO", "");
  }
  field(w, level + 1, r.sid, "CALN", r.call_number);
  children(w, level + 1, r.sid);
}

// A link's line in the record being written: the individual's FAMC or
// FAMS, or the family's HUSB, WIFE or CHIL. Nothing hangs under a line to
// a hidden person, nor under any line of a family that keeps only its
// links.
void link_line(Writer& w, int level, const Link& l) {
  const bool in_family = w.record->kind == RecordKind::kFamily;
  const RecordId other = in_family ? l.person : l.family;
  if (is_omitted(w, other)) return;
  const int sid = in_family ? l.family_sid : l.person_sid;
  if (in_family) {
    const char* tag = l.role == LinkRole::kHusband ? "HUSB"
                      : l.role == LinkRole::kWife  ? "WIFE"
                                                   : "CHIL";
    put_pointer_line(*w.out, level, {}, tag, xref_of(w, other));
  } else {
    put_pointer_line(*w.out, level, {},
                     l.role == LinkRole::kChild ? "FAMC" : "FAMS",
                     xref_of(w, other));
    if (l.role == LinkRole::kChild)
      field(w, level + 1, l.person_sid, "PEDI", l.pedigree);
  }
  if (is_living(w, l.person) || w.privacy.private_families.count(l.family))
    return;
  if (sid > 0) children(w, level + 1, sid);
}

void item(Writer& w, int level, const Item& it) {
  const StoreRecord& r = *w.record;
  switch (it.part) {
    case Part::kName:
      name_structure(w, level, r.names[it.index]);
      break;
    case Part::kEvent:
      event_structure(w, level, r.events[it.index]);
      break;
    case Part::kCitation:
      citation_structure(w, level, r.citations[it.index]);
      break;
    case Part::kNote:
      note_structure(w, level, r.notes[it.index]);
      break;
    case Part::kMedia:
      media_structure(w, level, r.media[it.index]);
      break;
    case Part::kRepository:
      repository_structure(w, level, r.repositories[it.index]);
      break;
    case Part::kExtra:
      extra_lines(w, level, r.extras[it.index]);
      break;
    case Part::kLink:
      link_line(w, level, r.links[it.index]);
      break;
  }
}

void children(Writer& w, int level, int parent) {
  auto first = std::lower_bound(
      w.items.begin(), w.items.end(), parent,
      [](const Item& it, int p) { return it.parent < p; });
  // A record's own substructures (parent 0) are written by the record.
  for (auto at = first; at != w.items.end() && at->parent == parent; ++at) {
    item(w, level, *at);
  }
}

// The record's substructures in writing order: by parent, then position
// (a link line read from the other side only, position -1, last), then
// sid.
void order_items(Writer& w) {
  const StoreRecord& r = *w.record;
  w.items.clear();
  auto add = [&w](int parent, int position, int sid, Part part,
                  std::size_t index) {
    w.items.push_back(
        {parent, position < 0 ? INT_MAX : position, sid, part, index});
  };
  for (std::size_t i = 0; i < r.names.size(); ++i) {
    const Name& n = r.names[i];
    add(n.parent, n.position, n.sid, Part::kName, i);
  }
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    const Event& e = r.events[i];
    add(e.parent, e.position, e.sid, Part::kEvent, i);
  }
  for (std::size_t i = 0; i < r.citations.size(); ++i) {
    const Citation& c = r.citations[i];
    add(c.parent, c.position, c.sid, Part::kCitation, i);
  }
  for (std::size_t i = 0; i < r.notes.size(); ++i) {
    const NoteLink& n = r.notes[i];
    add(n.parent, n.position, n.sid, Part::kNote, i);
  }
  for (std::size_t i = 0; i < r.media.size(); ++i) {
    const MediaLink& m = r.media[i];
    add(m.parent, m.position, m.sid, Part::kMedia, i);
  }
  for (std::size_t i = 0; i < r.repositories.size(); ++i) {
    const RepositoryLink& l = r.repositories[i];
    add(l.parent, l.position, l.sid, Part::kRepository, i);
  }
  for (std::size_t i = 0; i < r.extras.size(); ++i) {
    const Extra& e = r.extras[i];
    if (e.under.empty()) add(e.parent, e.position, e.sid, Part::kExtra, i);
  }
  for (std::size_t i = 0; i < r.links.size(); ++i) {
    const Link& l = r.links[i];
    if (r.kind == RecordKind::kFamily && l.family == r.id) {
      add(0, l.family_position, l.family_sid, Part::kLink, i);
    } else if (r.kind != RecordKind::kFamily && l.person == r.id) {
      add(0, l.person_position, l.person_sid, Part::kLink, i);
    }
  }
  std::sort(w.items.begin(), w.items.end(),
            [](const Item& a, const Item& b) {
              if (a.parent != b.parent) return a.parent < b.parent;
              if (a.position != b.position) return a.position < b.position;
              return a.sid < b.sid;
            });
}

// The record's own lines below its first: SEX after an individual's
// leading names, the kinds' fields, then every substructure.
void record_body(Writer& w) {
  const StoreRecord& r = *w.record;
  switch (r.kind) {
    case RecordKind::kSource:
      field(w, 1, 0, "AUTH", r.author);
      field(w, 1, 0, "TITL", r.title);
      field(w, 1, 0, "ABBR", r.abbreviation);
      field(w, 1, 0, "PUBL", r.publication);
      field(w, 1, 0, "TEXT", r.text);
      break;
    case RecordKind::kRepository:
    case RecordKind::kSubmitter:
      field(w, 1, 0, "NAME", r.name);
      field(w, 1, 0, "ADDR", r.address);
      break;
    case RecordKind::kMedia:
      media_file(w, 1, 2, 0, r.file, r.format, r.title);
      break;
    default:
      break;
  }
  bool sex_written = r.kind != RecordKind::kPerson || r.sex.empty();
  for (auto at = w.items.begin(); at != w.items.end() && at->parent == 0;
       ++at) {
    if (!sex_written && at->part != Part::kName) {
      field(w, 1, 0, "SEX", r.sex);
      sex_written = true;
    }
    item(w, 1, *at);
  }
  if (!sex_written) field(w, 1, 0, "SEX", r.sex);
}

// A living person under kPrivate: "Living", their sex and their links.
void private_person(Writer& w) {
  const StoreRecord& r = *w.record;
  put_pointer_line(*w.out, 0, r.xref, "INDI", {});
  text_line(w, 1, "NAME", "Living");
  text_line(w, 2, "GIVN", "Living");
  if (!r.sex.empty()) text_line(w, 1, "SEX", r.sex);
  for (const Item& it : w.items) {
    if (it.parent == 0 && it.part == Part::kLink) item(w, 1, it);
  }
}

const char* record_tag(const Writer& w, const StoreRecord& r) {
  switch (r.kind) {
    case RecordKind::kPerson:
      return "INDI";
    case RecordKind::kFamily:
      return "FAM";
    case RecordKind::kSource:
      return "SOUR";
    case RecordKind::kRepository:
      return "REPO";
    case RecordKind::kNote:
      return w.version == GedcomVersion::k70 ? "SNOTE" : "NOTE";
    case RecordKind::kMedia:
      return "OBJE";
    case RecordKind::kSubmitter:
      return "SUBM";
    case RecordKind::kHeader:
      return "HEAD";
    case RecordKind::kOther:
      break;
  }
  return nullptr;
}

void write_record_text(Writer& w, const StoreRecord& r) {
  w.record = &r;
  order_items(w);
  if (r.kind == RecordKind::kPerson && is_living(w, r.id) &&
      w.options.living == LivingPeople::kPrivate) {
    private_person(w);
    return;
  }
  const char* tag = record_tag(w, r);
  put_text_line(*w.out, w.version, 0, r.xref, tag ? tag : r.tag, r.value);
  if (r.kind == RecordKind::kFamily && w.privacy.private_families.count(r.id)) {
    for (const Item& it : w.items) {
      if (it.parent == 0 && it.part == Part::kLink) item(w, 1, it);
    }
    return;
  }
  record_body(w);
}

bool replaced_header_line(std::string_view tag) {
  return tag == "SOUR" || tag == "GEDC" || tag == "CHAR";
}

// The package's header, then every line of the stored headers that it
// does not replace.
void header(Writer& w, const std::vector<StoreRecord>& stored,
            const std::string& submitter) {
  const bool v7 = w.version == GedcomVersion::k70;
  std::string& out = *w.out;
  put_pointer_line(out, 0, {}, "HEAD", {});
  if (v7) {
    put_pointer_line(out, 1, {}, "GEDC", {});
    text_line(w, 2, "VERS", "7.0");
  }
  text_line(w, 1, "SOUR", "LINEACLE");
  text_line(w, 2, "VERS", LINEACLE_VERSION);
  text_line(w, 2, "NAME", "Lineacle");
  // The stored SUBM line, else the one given, always in this place, so
  // that a file exported and imported again gives the same header.
  const Extra* stored_submitter = nullptr;
  for (const StoreRecord& h : stored) {
    for (const Extra& e : h.extras) {
      if (!stored_submitter && e.parent == 0 && e.under.empty() &&
          !e.lines.empty() && e.lines[0].tag == "SUBM") {
        stored_submitter = &e;
      }
    }
  }
  if (stored_submitter) {
    extra_lines(w, 1, *stored_submitter);
  } else if (!submitter.empty()) {
    put_pointer_line(out, 1, {}, "SUBM", submitter);
  }
  if (!v7) {
    put_pointer_line(out, 1, {}, "GEDC", {});
    text_line(w, 2, "VERS", "5.5.1");
    text_line(w, 2, "FORM", "LINEAGE-LINKED");
    text_line(w, 1, "CHAR", "UTF-8");
  }
  for (const StoreRecord& h : stored) {
    w.record = &h;
    order_items(w);
    for (const Item& it : w.items) {
      if (it.parent != 0) continue;
      if (it.part == Part::kExtra) {
        const Extra& e = h.extras[it.index];
        if (&e == stored_submitter) continue;
        if (!e.lines.empty() && replaced_header_line(e.lines[0].tag)) continue;
      }
      item(w, 1, it);
    }
  }
}

// Every record's identifier by id, and the ids of the header and
// submitter records, which are written before the rest.
void read_xrefs(Writer& w, std::vector<RecordId>& first_records) {
  Statement& q = w.store.statement("SELECT id, xref, kind FROM record");
  while (q.step()) {
    const RecordId id = q.integer(0);
    if (id <= 0) continue;
    if (static_cast<std::size_t>(id) >= w.xrefs.size()) {
      w.xrefs.resize(static_cast<std::size_t>(id) + 1);
    }
    w.xrefs[static_cast<std::size_t>(id)] = std::string(q.text(1));
    const auto kind = static_cast<RecordKind>(q.integer(2));
    if (kind == RecordKind::kHeader || kind == RecordKind::kSubmitter) {
      first_records.push_back(id);
    }
  }
  q.reset();
  std::sort(first_records.begin(), first_records.end());
}

void read_privacy(Writer& w) {
  const LinkGraph graph = read_link_graph(w.store);
  Privacy& p = w.privacy;
  p.living = living_people(w.store, graph, w.options.today);
  for (RecordId f = 1; f <= graph.max_id; ++f) {
    if (graph.kind[f] != static_cast<int>(RecordKind::kFamily)) continue;
    int members = 0, left = 0;
    for (const GraphMember& m : members_of(graph, f)) {
      ++members;
      if (p.living.count(m.person) == 0) ++left;
      if (m.role != LinkRole::kChild && p.living.count(m.person) != 0) {
        p.private_families.insert(f);
      }
    }
    if (w.options.living == LivingPeople::kOmit && members > 0 && left == 0) {
      p.families_out.insert(f);
    }
  }
  if (w.options.living == LivingPeople::kOmit) {
    for (RecordId id : p.living) p.xrefs_out.insert(xref_of(w, id));
    for (RecordId id : p.families_out) p.xrefs_out.insert(xref_of(w, id));
  }
  Statement& q = w.store.statement(
      "SELECT note FROM note_link WHERE note IS NOT NULL UNION "
      "SELECT media FROM media_link WHERE media IS NOT NULL");
  while (q.step()) p.pointed_at.insert(q.integer(0));
  q.reset();
  Statement& x = w.store.statement(
      "SELECT DISTINCT r.id FROM extra_line e JOIN record r ON r.xref = "
      "e.pointer WHERE e.pointer <> '' AND (r.kind IN (5, 6) OR (r.kind = 9 "
      "AND r.tag = 'SNOTE'))");
  while (x.step()) p.pointed_at.insert(x.integer(0));
  x.reset();
}

// Whether note or media record ID is written: always, but when privacy
// left out everything that pointed at it.
bool keeps(const Writer& w, RecordId id) {
  if (!w.hiding || w.privacy.pointed_at.count(id) == 0) return true;
  return w.kept_pointers.count(id) != 0 ||
         w.kept_xrefs.count(xref_of(w, id)) != 0;
}

// A new submitter's identifier, for 5.5.1's header when the store holds
// none: U1, or the first free one after it.
std::string free_submitter_xref(Writer& w) {
  for (int n = 1;; ++n) {
    std::string x = "U" + std::to_string(n);
    if (find_identifier(w.store, x) == 0) return x;
  }
}

// The records of a RecordScan read ahead on a thread of its own, a batch at
// a time, while the caller writes those read before: the scan is most of
// an export's time. The thread alone uses the store until finish().
class ScanAhead {
 public:
  explicit ScanAhead(Store& store) : scan_(store) {
    thread_ = std::thread([this] { read(); });
  }
  ~ScanAhead() { finish(); }
  ScanAhead(const ScanAhead&) = delete;
  ScanAhead& operator=(const ScanAhead&) = delete;

  // The next batch into BATCH (the one given back reused); false after the
  // last. Rethrows what the scan threw.
  bool next(std::vector<StoreRecord>& batch) {
    std::unique_lock lock(mutex_);
    if (!batch.empty()) spare_.push_back(std::move(batch));
    batch.clear();
    changed_.notify_all();
    changed_.wait(lock, [this] { return !full_.empty() || done_; });
    if (full_.empty()) {
      if (error_) std::rethrow_exception(error_);
      return false;
    }
    batch = std::move(full_.front());
    full_.pop_front();
    changed_.notify_all();
    return true;
  }

  // Stops the scan and waits for its thread.
  void finish() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  static constexpr std::size_t kBatch = 256, kAhead = 8;

  void read() {
    try {
      for (;;) {
        std::vector<StoreRecord> batch;
        {
          std::unique_lock lock(mutex_);
          changed_.wait(lock,
                        [this] { return stop_ || full_.size() < kAhead; });
          if (stop_) break;
          if (!spare_.empty()) {
            batch = std::move(spare_.back());
            spare_.pop_back();
          }
        }
        batch.resize(kBatch);
        std::size_t n = 0;
        while (n < kBatch && scan_.next(batch[n])) ++n;
        batch.resize(n);
        std::lock_guard lock(mutex_);
        if (n > 0) full_.push_back(std::move(batch));
        changed_.notify_all();
        if (n < kBatch) break;
      }
    } catch (...) {
      std::lock_guard lock(mutex_);
      error_ = std::current_exception();
    }
    std::lock_guard lock(mutex_);
    done_ = true;
    changed_.notify_all();
  }

  RecordScan scan_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<StoreRecord>> full_;
  std::vector<std::vector<StoreRecord>> spare_;
  bool done_ = false, stop_ = false;
  std::exception_ptr error_;
  std::thread thread_;
};

// How large the GEDCOM text of STORE may be, to make room for it at once:
// about two thirds of the store's pages.
std::size_t expected_size(Store& store) {
  Statement& pages = store.statement("PRAGMA page_count");
  const std::int64_t count = pages.step() ? pages.integer(0) : 0;
  pages.reset();
  Statement& size = store.statement("PRAGMA page_size");
  const std::int64_t bytes = size.step() ? size.integer(0) : 0;
  size.reset();
  return static_cast<std::size_t>(count * bytes / 3 * 2) + 4096;
}

}  // namespace

StoreExport export_store(Store& store, const StoreExportOptions& options) {
  ReadTransaction read(store);
  Writer w{store, options, options.version, {}, {}, false, {}, {}, {},
           nullptr, {}, nullptr};
  std::vector<RecordId> first_records;
  read_xrefs(w, first_records);
  w.hiding = options.living != LivingPeople::kAll;
  if (w.hiding) read_privacy(w);

  // The header and submitters first, read one by one (there are few), so
  // that individuals can go straight into the text after them.
  std::vector<StoreRecord> headers, submitters;
  for (RecordId id : first_records) {
    std::optional<StoreRecord> r = read_record(store, id);
    if (!r) continue;
    (r->kind == RecordKind::kHeader ? headers : submitters)
        .push_back(std::move(*r));
  }
  std::string own_submitter;
  std::string first_submitter =
      submitters.empty() ? std::string() : submitters.front().xref;
  if (options.version == GedcomVersion::k551 && first_submitter.empty()) {
    own_submitter = free_submitter_xref(w);
    first_submitter = own_submitter;
  }

  StoreExport result;
  std::string& text = result.text;
  text.reserve(expected_size(store));
  w.out = &text;
  header(w, headers, first_submitter);
  for (const StoreRecord& r : submitters) {
    write_record_text(w, r);
    ++w.counts.submitters;
  }
  if (!own_submitter.empty()) {
    put_pointer_line(text, 0, own_submitter, "SUBM", {});
    text_line(w, 1, "NAME", "Unknown");
    ++w.counts.submitters;
  }

  // The other kinds apart, in the order they are written after the
  // individuals.
  enum Buffer { kFamilies, kSources, kRepositories, kNotes, kMedia, kOthers,
                kBuffers };
  std::string buffers[kBuffers];
  std::vector<Written> notes_and_media[2];  // kNotes, kMedia

  ScanAhead scan(store);
  std::vector<StoreRecord> batch;
  while (scan.next(batch)) {
    for (const StoreRecord& r : batch) {
      std::string* out = &buffers[kOthers];
      Buffer b = kOthers;
      long* count = &w.counts.others;
      switch (r.kind) {
        case RecordKind::kHeader:
        case RecordKind::kSubmitter:
          continue;  // written first
        case RecordKind::kPerson:
          if (is_omitted(w, r.id)) {
            ++w.counts.living_omitted;
            continue;
          }
          if (is_living(w, r.id)) ++w.counts.living_private;
          out = &text, count = &w.counts.individuals;
          break;
        case RecordKind::kFamily:
          if (is_omitted(w, r.id)) {
            ++w.counts.families_omitted;
            continue;
          }
          b = kFamilies, count = &w.counts.families;
          break;
        case RecordKind::kSource:
          b = kSources, count = &w.counts.sources;
          break;
        case RecordKind::kRepository:
          b = kRepositories, count = &w.counts.repositories;
          break;
        case RecordKind::kNote:
          b = kNotes, count = &w.counts.notes;
          break;
        case RecordKind::kMedia:
          b = kMedia, count = &w.counts.media;
          break;
        case RecordKind::kOther:
          // A shared note as 7.0 names it stands with the shared notes.
          if (r.tag == "SNOTE") b = kNotes, count = &w.counts.notes;
          break;
      }
      if (out != &text) out = &buffers[b];
      w.out = out;
      const std::size_t start = out->size();
      write_record_text(w, r);
      if (out != &text && (b == kNotes || b == kMedia)) {
        notes_and_media[b == kMedia].push_back({r.id, start, out->size()});
      }
      ++*count;
    }
  }
  scan.finish();

  for (int b = 0; b < kBuffers; ++b) {
    if (b == kNotes || b == kMedia) {
      long& count = b == kNotes ? w.counts.notes : w.counts.media;
      for (const Written& rec : notes_and_media[b == kMedia]) {
        if (keeps(w, rec.id)) {
          text.append(buffers[b], rec.start, rec.end - rec.start);
        } else {
          --count;
        }
      }
    } else {
      text += buffers[b];
    }
    std::string().swap(buffers[b]);
  }
  put_pointer_line(text, 0, {}, "TRLR", {});
  result.counts = w.counts;
  return result;
}

}  // namespace lin
