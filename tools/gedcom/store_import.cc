#include "gedcom/store_import.h"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <thread>

#include "gedcom/gedcom_date.h"
#include "gedcom/gedcom_lines.h"
#include "gedcom/gedcom_name.h"
#include "gedcom/mapped_file.h"
#include "gedcom/record_pipe.h"
#include "gedcom/text_arena.h"
#include "store/record_io.h"
#include "store/store_error.h"
#include "store/store_links.h"
#include "store/transaction.h"
#include "text/folded_name.h"

namespace lin {

namespace {

// The tags read as events or attributes of an individual or a family; any
// other tag beginning with "_" is one when it has a date or a place.
constexpr std::array<std::string_view, 52> kEventTags = {
    "BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM",
    "BASM", "BLES", "CHRA", "CONF", "FCOM", "ORDN", "NATU", "EMIG",
    "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI", "EVEN", "CAST",
    "DSCR", "EDUC", "IDNO", "NATI", "NCHI", "NMR",  "OCCU", "PROP",
    "RELI", "RESI", "SSN",  "TITL", "FACT", "ANUL", "DIV",  "DIVF",
    "ENGA", "MARB", "MARC", "MARR", "MARL", "MARS", "BAPL", "CONL",
    "ENDL", "SLGC", "SLGS", "INIL",
};

RecordKind kind_of_tag(std::string_view tag) {
  if (is_tag(tag, "INDI")) return RecordKind::kPerson;
  if (is_tag(tag, "FAM")) return RecordKind::kFamily;
  if (is_tag(tag, "SOUR")) return RecordKind::kSource;
  if (is_tag(tag, "REPO")) return RecordKind::kRepository;
  if (is_tag(tag, "NOTE")) return RecordKind::kNote;
  if (is_tag(tag, "OBJE")) return RecordKind::kMedia;
  if (is_tag(tag, "SUBM")) return RecordKind::kSubmitter;
  if (is_tag(tag, "HEAD")) return RecordKind::kHeader;
  return RecordKind::kOther;
}

char identifier_letter(RecordKind kind) {
  static constexpr char kLetters[] = "?IFSRNOUHX";
  return kLetters[static_cast<int>(kind)];
}

// The identifier of a pointer value ("@I1@" -> "I1"), or "" when VALUE is
// none (a text, "@#DJULIAN@ ...").
std::string_view pointer_of(std::string_view value) {
  if (value.size() < 3 || value.front() != '@' || value.back() != '@' ||
      value[1] == '#') {
    return {};
  }
  std::string_view inside = value.substr(1, value.size() - 2);
  if (inside.find('@') != std::string_view::npos) return {};
  return inside;
}

std::string_view xref_of(std::string_view xref) {
  if (xref.size() >= 2 && xref.front() == '@' && xref.back() == '@') {
    return xref.substr(1, xref.size() - 2);
  }
  return xref;
}

// The number after the letter of identifier XREF, or -1.
long identifier_number(std::string_view xref) {
  if (xref.size() < 2 || xref.size() > 12) return -1;
  long n = 0;
  for (char c : xref.substr(1)) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The identifiers of the file's records, each to the first record that
// has it: open addressing in one flat array, since every pointer of a large
// file is looked up and the lookups are bound by memory.
class IdentifierTable {
 public:
  // Room for N identifiers at most half full.
  void reserve(std::size_t n) {
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    slots_.assign(size, {});
    keys_.reserve(n);
  }
  // ID for XREF unless XREF has one already.
  void add(std::string_view xref, std::uint32_t id) {
    if (2 * (keys_.size() + 1) > slots_.size()) grow();
    Slot& slot = find(xref, hash(xref));
    if (slot.id != 0) return;
    slot = {hash(xref), id, static_cast<std::uint32_t>(keys_.size())};
    keys_.push_back(xref);
  }
  // The id of XREF, 0 when none.
  std::uint32_t id_of(std::string_view xref) const {
    if (slots_.empty()) return 0;
    return const_cast<IdentifierTable*>(this)->find(xref, hash(xref)).id;
  }

 private:
  struct Slot {
    std::uint32_t hash = 0, id = 0, key = 0;  // id 0: empty
  };
  static std::uint32_t hash(std::string_view xref) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : xref) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  Slot& find(std::string_view xref, std::uint32_t h) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.id == 0 || (slot.hash == h && keys_[slot.key] == xref)) {
        return slot;
      }
    }
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), {});
    for (const Slot& slot : old) {
      if (slot.id != 0) find(keys_[slot.key], slot.hash) = slot;
    }
  }
  std::vector<Slot> slots_;
  std::vector<std::string_view> keys_;
};

struct Line {
  int level = 0;
  std::string_view xref, tag, value;
};

// One line of a family (HUSB, WIFE, CHIL) or of an individual (FAMS,
// FAMC): the two of a link are paired once every record is written.
struct LinkLine {
  std::uint32_t family = 0, person = 0;
  std::int32_t sid = 0, position = 0;
  std::uint8_t role = 0;  // LinkRole; 0: FAMS, whose role the family says
  std::uint16_t pedigree = 0;  // into Builder::pedigrees
  std::uint32_t order = 0;     // in the file
};

struct RecordEntry {
  RecordKind kind;
  std::string_view xref;  // without "@"; "" for none
};

// The structures of one record as they are made: sids in line order, and
// the next position under each parent.
struct RecordBuild {
  StoreRecord r;
  int next_sid = 1;
  std::vector<int> positions{0};  // by parent sid
  struct FieldCount {
    int parent;
    std::string_view under;
    int next;
  };
  std::vector<FieldCount> field_positions;
  std::vector<int> link_sids;

  int new_sid(int parent, int* position) {
    *position = positions[static_cast<std::size_t>(parent)]++;
    return new_sid();
  }
  int new_sid() {
    const int sid = next_sid++;
    if (positions.size() <= static_cast<std::size_t>(sid)) {
      positions.resize(static_cast<std::size_t>(sid) + 1, 0);
    }
    return sid;
  }
  int field_position(int parent, std::string_view under) {
    for (FieldCount& f : field_positions) {
      if (f.parent == parent && f.under == under) return f.next++;
    }
    field_positions.push_back({parent, under, 1});
    return 0;
  }
};

class Builder {
 public:
  Builder(RecordPipe& out, std::string_view text, bool version_70,
          MappedFile* mapped)
      : out_(out), text_(text), version_70_(version_70), mapped_(mapped) {}

  StoreImport run() {
    number_records();
    write_records();
    write_made_families();
    write_links();
    return std::move(result_);
  }

 private:
  // Reads every line of the text, handing each record's lines to EACH:
  // all of them, or with HEADS_ONLY the record's line and those directly
  // under it, without the values continued lines join.
  template <typename Each>
  void read_records(Each each, bool heads_only = false) {
    GedcomReader reader(text_);
    // The import's own reading refused a text with a zero byte: the
    // reader need not look ahead through all of it (and bring every page
    // of it into memory) for one.
    reader.zero_known = true;
    reader.next_zero = text_.size();
    GedcomLine line;
    std::string error;
    lines_.clear();
    joined_.clear();
    std::size_t released = 0;
    for (;;) {
      const ReadResult got = read_gedcom_line(reader, line, error);
      if (got == ReadResult::kEnd) break;
      if (got == ReadResult::kError) continue;
      if (line.level == 0 && !lines_.empty()) {
        each();
        lines_.clear();
        joined_.clear();
        // Nothing kept points into the text read so far.
        if (mapped_ && line.tag.data() - text_.data() >
                           static_cast<std::ptrdiff_t>(released + kReleaseStep)) {
          released = static_cast<std::size_t>(line.tag.data() - text_.data());
          mapped_->release_before(
              static_cast<std::size_t>(text_.data() - mapped_->bytes().data()) +
              released);
        }
      }
      if (line.level != 0 && lines_.empty()) continue;  // before the HEAD
      if (heads_only && line.level > 1) continue;
      std::string_view value = line.value;
      if (line.joined) {
        value = heads_only ? std::string_view()
                           : std::string_view(joined_.emplace_back(value));
      }
      lines_.push_back({line.level, line.xref, line.tag, value});
    }
    if (!lines_.empty()) each();
  }

  // Every record gets its id, in the order of the file, before any is
  // written; and the families that individuals name but the file lacks,
  // theirs after them.
  void number_records() {
    // About one record in 200 bytes of a file.
    ids_.reserve(text_.size() / 200 + 16);
    std::vector<std::string_view> named_families;
    read_records([&] {
      const Line& head = lines_[0];
      if (is_tag(head.tag, "TRLR")) return;
      const RecordKind kind = kind_of_tag(head.tag);
      const std::string_view xref = kept_.keep(xref_of(head.xref));
      entries_.push_back({kind, xref});
      if (!xref.empty()) {
        ids_.add(xref, static_cast<std::uint32_t>(entries_.size()));
      }
      if (kind != RecordKind::kPerson) return;
      for (const Line& l : lines_) {
        if (l.level == 1 && (is_tag(l.tag, "FAMS") || is_tag(l.tag, "FAMC"))) {
          const std::string_view p = pointer_of(l.value);
          if (!p.empty() && ids_.id_of(p) == 0) {
            named_families.push_back(kept_.keep(p));
          }
        }
      }
    }, true);
    // Those named before their record came are none.
    for (const std::string_view family : named_families) {
      if (ids_.id_of(family) == 0) made_families_.push_back(family);
    }
    // In the order of the identifiers, so that a load is the same each time.
    std::sort(made_families_.begin(), made_families_.end());
    made_families_.erase(
        std::unique(made_families_.begin(), made_families_.end()),
        made_families_.end());
    for (const std::string_view family : made_families_) {
      entries_.push_back({RecordKind::kFamily, family});
      ids_.add(family, static_cast<std::uint32_t>(entries_.size()));
    }
    next_sid_.assign(entries_.size() + 1, 1);
    next_position_.assign(entries_.size() + 1, 0);
    sex_.assign(entries_.size() + 1, ' ');
    for (const RecordEntry& e : entries_) {
      const long n = identifier_number(e.xref);
      if (n < 0) continue;
      long& highest = highest_number_[static_cast<unsigned char>(e.xref[0])];
      highest = std::max(highest, n);
    }
  }

  // The id of the record XREF names when it is of KIND, else 0.
  RecordId resolve(std::string_view xref, RecordKind kind) const {
    const std::uint32_t id = ids_.id_of(xref);
    if (id == 0) return 0;
    return entries_[id - 1].kind == kind ? id : 0;
  }

  std::string new_identifier(RecordKind kind) {
    const char letter = identifier_letter(kind);
    long& highest = highest_number_[static_cast<unsigned char>(letter)];
    std::string xref;
    do {
      xref = letter + std::to_string(++highest);
    } while (ids_.id_of(xref) != 0);
    ++result_.counts.new_identifiers;
    return xref;
  }

  void write_records() {
    std::uint32_t id = 0;
    read_records([&] {
      if (is_tag(lines_[0].tag, "TRLR")) return;
      ++id;
      write_record_lines(id);
    });
  }

  // "@@" read as one "@": every one in 5.5 and 5.5.1, a leading one in
  // 7.0.
  std::string text(std::string_view value) const {
    const std::size_t at = value.find("@@");
    if (at == std::string_view::npos || (version_70_ && at != 0)) {
      return std::string(value);
    }
    if (version_70_) return std::string(value.substr(1));
    std::string out(value.substr(0, at));
    for (std::size_t i = at; i < value.size(); ++i) {
      out += value[i];
      if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
    }
    return out;
  }

  // The index after the last line under line I.
  std::size_t end_of(std::size_t i) const {
    std::size_t j = i + 1;
    while (j < lines_.size() && lines_[j].level > lines_[i].level) ++j;
    return j;
  }

  // Line I and every line under it, as an unknown structure under PARENT
  // (under its field UNDER when given).
  void extra(RecordBuild& b, std::size_t i, int parent,
             std::string_view under = {}) {
    Extra x;
    if (under.empty()) {
      x.sid = b.new_sid(parent, &x.position);
    } else {
      x.sid = b.new_sid();
      x.position = b.field_position(parent, under);
      x.under = std::string(under);
    }
    x.parent = parent;
    const std::size_t end = end_of(i);
    const int base = lines_[i].level;
    x.lines.reserve(end - i);
    for (std::size_t k = i; k < end; ++k) {
      ExtraLine& l = x.lines.emplace_back();
      l.depth = lines_[k].level - base;
      l.tag = std::string(lines_[k].tag);
      const std::string_view p = pointer_of(lines_[k].value);
      if (!p.empty()) {
        l.pointer = std::string(p);
      } else {
        l.value = text(lines_[k].value);
      }
    }
    b.r.extras.push_back(std::move(x));
  }

  // A pointer line whose record is not there, or not of its kind: kept
  // whole as an unknown structure.
  void dangling(RecordBuild& b, std::size_t i, int parent) {
    ++result_.counts.dangling_pointers;
    extra(b, i, parent);
  }

  // Calls EACH(k) for every line directly under line I.
  template <typename Each>
  void children(std::size_t i, Each each) {
    const std::size_t end = end_of(i);
    const int level = lines_[i].level + 1;
    for (std::size_t k = i + 1; k < end; ++k) {
      if (lines_[k].level == level) each(k);
    }
  }

  // Line I as the scalar FIELD of structure PARENT when FIELD is not yet
  // set and the line has a value; what hangs under it goes under the field.
  // False, and nothing done, otherwise.
  bool field(RecordBuild& b, std::size_t i, std::string& field, int parent) {
    if (!field.empty() || lines_[i].value.empty()) return false;
    std::string value = text(lines_[i].value);
    if (value.empty()) return false;
    field = std::move(value);
    const std::string_view under = lines_[i].tag;
    children(i, [&](std::size_t k) { extra(b, k, parent, under); });
    return true;
  }

  // The citations, notes and media links any modelled structure may hold.
  bool common(RecordBuild& b, std::size_t k, int parent) {
    const std::string_view tag = lines_[k].tag;
    if (is_tag(tag, "SOUR")) {
      citation(b, k, parent);
    } else if (is_tag(tag, "NOTE")) {
      note(b, k, parent);
    } else if (is_tag(tag, "OBJE")) {
      media(b, k, parent);
    } else {
      return false;
    }
    return true;
  }

  void citation(RecordBuild& b, std::size_t i, int parent) {
    Citation c;
    const std::string_view p = pointer_of(lines_[i].value);
    if (!p.empty()) {
      c.source = resolve(p, RecordKind::kSource);
      if (c.source == 0) return dangling(b, i, parent);
    } else {
      c.text = text(lines_[i].value);
    }
    c.parent = parent;
    c.sid = b.new_sid(parent, &c.position);
    const std::size_t at = b.r.citations.size();
    b.r.citations.push_back(std::move(c));
    std::string quality;
    children(i, [&](std::size_t k) {
      const std::string_view tag = lines_[k].tag;
      Citation& self = b.r.citations[at];
      const int sid = self.sid;
      if (is_tag(tag, "PAGE") && field(b, k, b.r.citations[at].page, sid)) {
        return;
      }
      if (is_tag(tag, "QUAY") && !self.quality && lines_[k].value.size() == 1 &&
          lines_[k].value[0] >= '0' && lines_[k].value[0] <= '3' &&
          field(b, k, quality, sid)) {
        b.r.citations[at].quality = quality[0] - '0';
        return;
      }
      if (!is_tag(tag, "SOUR") && common(b, k, sid)) return;
      extra(b, k, sid);
    });
  }

  void note(RecordBuild& b, std::size_t i, int parent) {
    NoteLink n;
    const std::string_view p = pointer_of(lines_[i].value);
    if (!p.empty()) {
      n.note = resolve(p, RecordKind::kNote);
      if (n.note == 0) return dangling(b, i, parent);
    } else {
      n.text = text(lines_[i].value);
    }
    n.parent = parent;
    n.sid = b.new_sid(parent, &n.position);
    const int sid = n.sid;
    b.r.notes.push_back(std::move(n));
    children(i, [&](std::size_t k) {
      if (is_tag(lines_[k].tag, "SOUR")) return citation(b, k, sid);
      extra(b, k, sid);
    });
  }

  void media(RecordBuild& b, std::size_t i, int parent) {
    MediaLink m;
    const std::string_view p = pointer_of(lines_[i].value);
    if (!p.empty()) {
      m.media = resolve(p, RecordKind::kMedia);
      if (m.media == 0) return dangling(b, i, parent);
    } else if (!lines_[i].value.empty()) {
      return extra(b, i, parent);  // a text where a pointer or nothing is
    }
    m.parent = parent;
    m.sid = b.new_sid(parent, &m.position);
    const int sid = m.sid;
    const std::size_t at = b.r.media.size();
    b.r.media.push_back(std::move(m));
    const bool inline_link = p.empty();
    children(i, [&](std::size_t k) {
      const std::string_view tag = lines_[k].tag;
      if (inline_link && is_tag(tag, "FILE") &&
          media_file(b, k, b.r.media[at].file, b.r.media[at].format, nullptr,
                     sid)) {
        return;
      }
      if (inline_link && is_tag(tag, "TITL") &&
          field(b, k, b.r.media[at].title, sid)) {
        return;
      }
      if (is_tag(tag, "NOTE")) return note(b, k, sid);
      extra(b, k, sid);
    });
  }

  // A FILE line: its value the file, its FORM the format and (in a
  // multimedia record, TITLE given) its TITL the title; anything else under
  // it stays under the field.
  bool media_file(RecordBuild& b, std::size_t i, std::string& file,
                  std::string& format, std::string* title, int parent) {
    if (!file.empty() || lines_[i].value.empty()) return false;
    file = text(lines_[i].value);
    if (file.empty()) return false;
    children(i, [&](std::size_t k) {
      const std::string_view tag = lines_[k].tag;
      if (is_tag(tag, "FORM") && field(b, k, format, parent)) return;
      if (title && is_tag(tag, "TITL") && field(b, k, *title, parent)) return;
      extra(b, k, parent, "FILE");
    });
    return true;
  }

  void repository(RecordBuild& b, std::size_t i, int parent) {
    RepositoryLink l;
    const std::string_view p = pointer_of(lines_[i].value);
    if (!p.empty()) {
      l.repository = resolve(p, RecordKind::kRepository);
      if (l.repository == 0) return dangling(b, i, parent);
    } else if (!lines_[i].value.empty()) {
      return extra(b, i, parent);  // a text where a pointer belongs
    }
    l.parent = parent;
    l.sid = b.new_sid(parent, &l.position);
    const int sid = l.sid;
    const std::size_t at = b.r.repositories.size();
    b.r.repositories.push_back(std::move(l));
    children(i, [&](std::size_t k) {
      const std::string_view tag = lines_[k].tag;
      if (is_tag(tag, "CALN") &&
          field(b, k, b.r.repositories[at].call_number, sid)) {
        return;
      }
      if (is_tag(tag, "NOTE")) return note(b, k, sid);
      extra(b, k, sid);
    });
  }

  void name(RecordBuild& b, std::size_t i, int parent) {
    Name n;
    n.tag = std::string(lines_[i].tag);
    n.value = text(lines_[i].value);
    n.parent = parent;
    n.sid = b.new_sid(parent, &n.position);
    const int sid = n.sid;
    const std::size_t at = b.r.names.size();
    b.r.names.push_back(std::move(n));
    children(i, [&](std::size_t k) {
      const std::string_view tag = lines_[k].tag;
      Name& self = b.r.names[at];
      std::string* part = is_tag(tag, "GIVN")   ? &self.given
                          : is_tag(tag, "SURN") ? &self.surname
                          : is_tag(tag, "NPFX") ? &self.name_prefix
                          : is_tag(tag, "SPFX") ? &self.surname_prefix
                          : is_tag(tag, "NSFX") ? &self.suffix
                          : is_tag(tag, "NICK") ? &self.nickname
                          : is_tag(tag, "TYPE") ? &self.type
                                                : nullptr;
      if (part && field(b, k, *part, sid)) return;
      if (parent == 0 && (is_tag(tag, "ROMN") || is_tag(tag, "FONE") ||
                          is_tag(tag, "TRAN"))) {
        return name(b, k, sid);
      }
      if (common(b, k, sid)) return;
      extra(b, k, sid);
    });
    Name& self = b.r.names[at];
    NamePieces pieces{self.given, self.surname, self.name_prefix,
                      self.surname_prefix, self.suffix};
    GedcomName as_read{self.value, NameKind::kName, &pieces};
    self.folded = folded_name(surname_first(as_read));
  }

  bool is_event(std::size_t i) {
    const std::string_view tag = lines_[i].tag;
    if (std::find(kEventTags.begin(), kEventTags.end(), tag) !=
        kEventTags.end()) {
      return true;
    }
    if (tag.empty() || tag[0] != '_') return false;
    bool dated = false;
    children(i, [&](std::size_t k) {
      dated = dated || is_tag(lines_[k].tag, "DATE") ||
              is_tag(lines_[k].tag, "PLAC");
    });
    return dated;
  }

  void event(RecordBuild& b, std::size_t i, int parent) {
    Event e;
    e.tag = std::string(lines_[i].tag);
    e.value = text(lines_[i].value);
    e.parent = parent;
    e.sid = b.new_sid(parent, &e.position);
    const int sid = e.sid;
    const std::size_t at = b.r.events.size();
    b.r.events.push_back(std::move(e));
    children(i, [&](std::size_t k) {
      const std::string_view tag = lines_[k].tag;
      Event& self = b.r.events[at];
      std::string* scalar = is_tag(tag, "TYPE")   ? &self.type
                            : is_tag(tag, "DATE") ? &self.date
                            : is_tag(tag, "PLAC") ? &self.place
                            : is_tag(tag, "AGE")  ? &self.age
                            : is_tag(tag, "CAUS") ? &self.cause
                            : is_tag(tag, "ADDR") ? &self.address
                                                  : nullptr;
      if (scalar && field(b, k, *scalar, sid)) return;
      if (common(b, k, sid)) return;
      extra(b, k, sid);
    });
    Event& self = b.r.events[at];
    if (!self.date.empty()) {
      const DateFields d = date_fields(self.date);
      self.date_key = d.key;
      self.year_from = d.year_from;
      self.year_to = d.year_to;
    }
  }

  std::uint16_t pedigree_index(std::string_view pedigree) {
    for (std::size_t k = 0; k < pedigrees_.size(); ++k) {
      if (pedigrees_[k] == pedigree) return static_cast<std::uint16_t>(k);
    }
    if (pedigrees_.size() == 0xFFFF) return 0;
    pedigrees_.emplace_back(pedigree);
    return static_cast<std::uint16_t>(pedigrees_.size() - 1);
  }

  // A HUSB, WIFE or CHIL line of a family (PERSON_SIDE false), or a FAMS or
  // FAMC line of an individual.
  void link_line(RecordBuild& b, std::size_t i, std::uint32_t self,
                 bool person_side) {
    const std::string_view tag = lines_[i].tag;
    const std::string_view p = pointer_of(lines_[i].value);
    const RecordId other =
        p.empty() ? 0
                  : resolve(p, person_side ? RecordKind::kFamily
                                           : RecordKind::kPerson);
    if (other == 0) {
      if (p.empty()) return extra(b, i, 0);
      return dangling(b, i, 0);
    }
    LinkLine l;
    l.family = person_side ? static_cast<std::uint32_t>(other) : self;
    l.person = person_side ? self : static_cast<std::uint32_t>(other);
    l.sid = b.new_sid(0, &l.position);
    l.role = is_tag(tag, "HUSB")   ? 1
             : is_tag(tag, "WIFE") ? 2
             : is_tag(tag, "FAMS") ? 0
                                   : 3;
    l.order = static_cast<std::uint32_t>(
        family_lines_.size() + person_lines_.size());
    b.link_sids.push_back(l.sid);
    const int sid = l.sid;
    std::string pedigree;
    children(i, [&](std::size_t k) {
      const std::string_view sub = lines_[k].tag;
      if (person_side && l.role == 3 && is_tag(sub, "PEDI") &&
          field(b, k, pedigree, sid)) {
        return;
      }
      if (common(b, k, sid)) return;
      extra(b, k, sid);
    });
    l.pedigree = pedigree_index(pedigree);
    (person_side ? person_lines_ : family_lines_).push_back(l);
  }

  void record_line(RecordBuild& b, std::size_t k, std::uint32_t id) {
    const RecordKind kind = b.r.kind;
    const std::string_view tag = lines_[k].tag;
    StoreRecord& r = b.r;
    switch (kind) {
      case RecordKind::kHeader:
      case RecordKind::kOther:
        return extra(b, k, 0);
      case RecordKind::kPerson:
        if (is_tag(tag, "NAME")) return name(b, k, 0);
        if (is_tag(tag, "SEX") && field(b, k, r.sex, 0)) return;
        if (is_tag(tag, "FAMS") || is_tag(tag, "FAMC")) {
          return link_line(b, k, id, true);
        }
        if (is_event(k)) return event(b, k, 0);
        break;
      case RecordKind::kFamily:
        if (is_tag(tag, "HUSB") || is_tag(tag, "WIFE") || is_tag(tag, "CHIL")) {
          return link_line(b, k, id, false);
        }
        if (is_event(k)) return event(b, k, 0);
        break;
      case RecordKind::kSource: {
        std::string* scalar = is_tag(tag, "TITL")   ? &r.title
                              : is_tag(tag, "AUTH") ? &r.author
                              : is_tag(tag, "PUBL") ? &r.publication
                              : is_tag(tag, "ABBR") ? &r.abbreviation
                              : is_tag(tag, "TEXT") ? &r.text
                                                    : nullptr;
        if (scalar && field(b, k, *scalar, 0)) return;
        if (is_tag(tag, "REPO")) return repository(b, k, 0);
        break;
      }
      case RecordKind::kRepository:
      case RecordKind::kSubmitter:
        if (is_tag(tag, "NAME") && field(b, k, r.name, 0)) return;
        if (is_tag(tag, "ADDR") && field(b, k, r.address, 0)) return;
        break;
      case RecordKind::kMedia:
        if (is_tag(tag, "FILE") &&
            media_file(b, k, r.file, r.format, &r.title, 0)) {
          return;
        }
        break;
      case RecordKind::kNote:
        break;
    }
    if (common(b, k, 0)) return;
    extra(b, k, 0);
  }

  void write_record_lines(std::uint32_t id) {
    const RecordEntry& entry = entries_[id - 1];
    RecordBuild b;
    b.r.kind = entry.kind;
    const Line& head = lines_[0];
    if (entry.kind == RecordKind::kOther) b.r.tag = std::string(head.tag);
    b.r.value = text(head.value);
    const bool first_of_xref =
        !entry.xref.empty() && ids_.id_of(entry.xref) == id;
    if (first_of_xref) {
      b.r.xref = std::string(entry.xref);
    } else if (entry.kind != RecordKind::kHeader) {
      b.r.xref = new_identifier(entry.kind);
    }
    children(0, [&](std::size_t k) { record_line(b, k, id); });
    if (entry.kind == RecordKind::kPerson) {
      ++result_.counts.people;
      result_.people.push_back(id);
      sex_[id] = b.r.sex.size() == 1 ? b.r.sex[0] : ' ';
    } else if (entry.kind == RecordKind::kFamily) {
      ++result_.counts.families;
    } else if (entry.kind == RecordKind::kHeader) {
      ++result_.counts.headers;
    }
    next_sid_[id] = static_cast<std::uint32_t>(b.next_sid);
    next_position_[id] = static_cast<std::uint32_t>(b.positions[0]);
    out_.add({std::move(b.r), id, std::move(b.link_sids)});
    ++result_.counts.records;
  }

  void write_made_families() {
    std::uint32_t id = static_cast<std::uint32_t>(entries_.size() -
                                                  made_families_.size());
    for (const std::string_view family : made_families_) {
      ++id;
      StoreRecord r;
      r.kind = RecordKind::kFamily;
      r.xref = std::string(family);
      out_.add({std::move(r), id, {}});
      ++result_.counts.records;
      ++result_.counts.made_families;
    }
  }

  // Each family's line paired with its member's (HUSB or WIFE with FAMS,
  // CHIL with FAMC, the first with the first); a line without its pair is
  // a link stated on one side, whose other line gets the next sid and
  // position of its record.
  void write_links() {
    auto key = [](const LinkLine& l) {
      return std::tuple(l.family, l.person, l.role == 3, l.order);
    };
    auto by_key = [&](const LinkLine& a, const LinkLine& b) {
      return key(a) < key(b);
    };
    std::sort(family_lines_.begin(), family_lines_.end(), by_key);
    std::sort(person_lines_.begin(), person_lines_.end(), by_key);
    auto pair_key = [](const LinkLine& l) {
      return std::tuple(l.family, l.person, l.role == 3);
    };
    std::size_t f = 0, p = 0;
    while (f < family_lines_.size() || p < person_lines_.size()) {
      const bool has_f = f < family_lines_.size();
      const bool has_p = p < person_lines_.size();
      Link link;
      if (has_f && has_p &&
          pair_key(family_lines_[f]) == pair_key(person_lines_[p])) {
        link_from(link, &family_lines_[f++], &person_lines_[p++]);
      } else if (has_f &&
                 (!has_p ||
                  pair_key(family_lines_[f]) < pair_key(person_lines_[p]))) {
        link_from(link, &family_lines_[f++], nullptr);
      } else {
        link_from(link, nullptr, &person_lines_[p++]);
      }
      out_.add(link);
    }
    std::vector<LinkLine>().swap(family_lines_);
    std::vector<LinkLine>().swap(person_lines_);
  }

  void link_from(Link& link, const LinkLine* family, const LinkLine* person) {
    const LinkLine& any = family ? *family : *person;
    link.family = any.family;
    link.person = any.person;
    link.in_family = family != nullptr;
    link.in_person = person != nullptr;
    if (family) {
      link.role = static_cast<LinkRole>(family->role);
      link.family_sid = family->sid;
      link.family_position = family->position;
    } else {
      link.role = person->role == 3       ? LinkRole::kChild
                  : sex_[person->person] == 'F' ? LinkRole::kWife
                                                : LinkRole::kHusband;
      link.family_sid = static_cast<int>(next_sid_[any.family]++);
      link.family_position = static_cast<int>(next_position_[any.family]++);
    }
    if (person) {
      link.person_sid = person->sid;
      link.person_position = person->position;
      link.pedigree = pedigrees_[person->pedigree];
    } else {
      link.person_sid = static_cast<int>(next_sid_[any.person]++);
      link.person_position = static_cast<int>(next_position_[any.person]++);
    }
  }

  // The text read between two releases of its pages.
  static constexpr std::size_t kReleaseStep = std::size_t{8} << 20;

  RecordPipe& out_;
  std::string_view text_;
  bool version_70_;
  MappedFile* mapped_;
  TextArena kept_;  // the identifiers, which outlast the text's pages
  StoreImport result_;

  std::vector<Line> lines_;          // of the record being read
  std::deque<std::string> joined_;   // its continued values
  std::vector<RecordEntry> entries_;  // record id n at n - 1
  IdentifierTable ids_;
  std::vector<std::string_view> made_families_;
  std::array<long, 256> highest_number_{};  // by identifier letter
  std::vector<std::uint32_t> next_sid_, next_position_;  // by record id
  std::vector<char> sex_;                                // by record id
  std::vector<LinkLine> family_lines_, person_lines_;
  std::vector<std::string> pedigrees_{""};
};

}  // namespace

StoreImport import_into_store(Transaction& tx, std::string_view text,
                              bool version_70, MappedFile* mapped) {
  if (mapped && (text.data() < mapped->bytes().data() ||
                 text.data() + text.size() >
                     mapped->bytes().data() + mapped->bytes().size())) {
    mapped = nullptr;
  }
  // The file is read into records on a thread of its own while this one
  // writes them: the store's connection is used by this thread alone.
  RecordPipe pipe;
  Builder builder(pipe, text, version_70, mapped);
  StoreImport result;
  std::thread reader([&] {
    try {
      result = builder.run();
      pipe.finish();
    } catch (const PipeClosed&) {
      pipe.finish();
    } catch (...) {
      pipe.finish(std::current_exception());
    }
  });
  try {
    PipedBatch batch;
    while (pipe.next(batch)) {
      for (PipedRecord& r : batch.records) {
        add_numbered_record(tx, r.record, r.id, r.link_sids);
      }
      for (Link& link : batch.links) add_link(tx, link);
    }
  } catch (...) {
    pipe.close();
    reader.join();
    throw;
  }
  reader.join();
  if (std::exception_ptr error = pipe.error()) std::rethrow_exception(error);
  return result;
}

}  // namespace lin
