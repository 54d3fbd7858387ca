#include "family/store_model.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "gedcom/gedcom_links.h"
#include "gedcom/gedcom_lines.h"
#include "store/statement.h"
#include "store/store.h"
#include "store/transaction.h"

namespace lin {

namespace {

std::string_view trimmed(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(start, end - start);
}

// A line of a record that the model reads: a name, an event, a link. Lines
// are put in the record's order by their position under the record (a
// variant of a name by its name's, then its own).
struct RecordLine {
  enum class Kind : std::uint8_t { kName, kVariant, kEvent, kLink };
  int position = 0;
  int sub_position = -1;  // a variant's among its name's lines
  Kind kind = Kind::kName;
  std::size_t index = 0;  // into the reader's names, events or links
};

struct NameRow {
  std::string_view value;
  NameKind kind = NameKind::kName;
  NamePieces pieces;
  bool has_pieces = false;
};

struct EventRow {
  std::string_view tag;
  GedcomEvent event;
};

struct LinkRow {
  RecordId target = 0;
  LinkKind kind = LinkKind::kFams;
  bool not_by_birth = false;
};

struct Reader {
  explicit Reader(Store& s) : store(s) {}
  Store& store;
  StoreModel result;
  GedcomModel& m = result.model;
  std::unordered_map<RecordId, std::string_view> xrefs;  // "@I1@"
  std::unordered_map<RecordId, int> family_index;
  std::unordered_map<RecordId, int> person_index;
  std::vector<RecordId> families;  // by family index
  std::unordered_map<RecordId, std::vector<RecordLine>> lines;
  std::vector<NameRow> names;
  std::vector<EventRow> events;
  std::vector<LinkRow> links;

  std::string_view keep(std::string_view text) { return m.texts.keep(text); }

  void read_records() {
    Statement q(store,
                "SELECT id, kind, xref, sex FROM record WHERE kind IN (1, 2) "
                "ORDER BY id");
    while (q.step()) {
      const RecordId id = q.integer(0);
      const std::string xref = "@" + std::string(q.text(2)) + "@";
      xrefs.emplace(id, keep(xref));
      if (q.integer(1) == 1) {
        person_index.emplace(id, static_cast<int>(m.individuals.size()));
        GedcomIndividual& p = m.individuals.emplace_back();
        p.xref = xrefs[id];
        const std::string_view sex = trimmed(q.text(3));
        const char c = sex.empty() ? ' ' : sex[0];
        p.sex = c == 'M' || c == 'm' ? 'M' : c == 'F' || c == 'f' ? 'F' : ' ';
        result.people.push_back(id);
      } else {
        family_index.emplace(id, static_cast<int>(families.size()));
        families.push_back(id);
      }
    }
  }

  void read_names() {
    // A variant hangs under its name: its line comes after the name's, in
    // its own order among the name's substructures.
    std::unordered_map<std::int64_t, int> name_position;  // (record, sid)
    Statement q(store,
                "SELECT record, sid, parent, position, tag, value, given, "
                "surname, name_prefix, surname_prefix, suffix FROM name "
                "ORDER BY record, parent, position");
    while (q.step()) {
      const RecordId record = q.integer(0);
      if (person_index.count(record) == 0) continue;
      const int sid = static_cast<int>(q.integer(1));
      const int parent = static_cast<int>(q.integer(2));
      const int position = static_cast<int>(q.integer(3));
      const std::string_view tag = q.text(4);
      NameRow row;
      RecordLine line;
      if (parent == 0) {
        if (!is_tag(tag, "NAME")) continue;
        name_position[record * 65536 + sid] = position;
        line = {position, -1, RecordLine::Kind::kName, names.size()};
      } else {
        auto found = name_position.find(record * 65536 + parent);
        if (found == name_position.end()) continue;
        if (!is_tag(tag, "ROMN") && !is_tag(tag, "TRAN")) continue;
        row.kind = is_tag(tag, "ROMN") ? NameKind::kRomanised
                                       : NameKind::kTranslated;
        line = {found->second, position, RecordLine::Kind::kVariant,
                names.size()};
      }
      row.value = keep(trimmed(q.text(5)));
      NamePieces& p = row.pieces;
      p.given = keep(trimmed(q.text(6)));
      p.surname = keep(trimmed(q.text(7)));
      p.title = keep(trimmed(q.text(8)));
      p.surname_prefix = keep(trimmed(q.text(9)));
      p.suffix = keep(trimmed(q.text(10)));
      row.has_pieces = !p.given.empty() || !p.surname.empty() ||
                       !p.title.empty() || !p.surname_prefix.empty() ||
                       !p.suffix.empty();
      names.push_back(row);
      lines[record].push_back(line);
    }
  }

  void read_events() {
    Statement q(store,
                "SELECT record, position, tag, date, place FROM event "
                "WHERE parent = 0 AND tag IN ('BIRT', 'DEAT', 'CHR', 'BAPM', "
                "'BURI', 'CREM', 'MARR')");
    while (q.step()) {
      const RecordId record = q.integer(0);
      const std::string_view tag = q.text(2);
      const bool of_family = is_tag(tag, "MARR");
      if (of_family ? family_index.count(record) == 0
                    : person_index.count(record) == 0) {
        continue;
      }
      EventRow row;
      row.tag = is_tag(tag, "BIRT")   ? "BIRT"
                : is_tag(tag, "DEAT") ? "DEAT"
                : is_tag(tag, "MARR") ? "MARR"
                : is_tag(tag, "CHR") || is_tag(tag, "BAPM") ? "CHR"
                                                            : "BURI";
      row.event.date = keep(trimmed(q.text(3)));
      row.event.place = keep(trimmed(q.text(4)));
      lines[record].push_back({static_cast<int>(q.integer(1)), -1,
                               RecordLine::Kind::kEvent, events.size()});
      events.push_back(row);
    }
  }

  static bool by_birth(std::string_view pedigree) {
    const std::string_view v = trimmed(pedigree);
    return v.size() == 5 && (v[0] == 'b' || v[0] == 'B') &&
           (v.substr(1) == "irth" || v.substr(1) == "IRTH");
  }

  void read_links() {
    Statement q(store,
                "SELECT family, family_position, person, role, pedigree, "
                "person_position, stated FROM link");
    while (q.step()) {
      const RecordId family = q.integer(0);
      const RecordId person = q.integer(2);
      const int role = static_cast<int>(q.integer(3));
      const int stated = static_cast<int>(q.integer(6));
      if ((stated & 1) != 0 && family_index.count(family) != 0) {
        lines[family].push_back({static_cast<int>(q.integer(1)), -1,
                                 RecordLine::Kind::kLink, links.size()});
        links.push_back({person,
                         role == 1   ? LinkKind::kHusband
                         : role == 2 ? LinkKind::kWife
                                     : LinkKind::kChild,
                         false});
      }
      if ((stated & 2) != 0 && person_index.count(person) != 0) {
        lines[person].push_back({static_cast<int>(q.integer(5)), -1,
                                 RecordLine::Kind::kLink, links.size()});
        const bool child = role == 3;
        links.push_back({family, child ? LinkKind::kFamc : LinkKind::kFams,
                         child && !q.is_null(4) && !trimmed(q.text(4)).empty() &&
                             !by_birth(q.text(4))});
      }
    }
  }

  // Families with nothing in them that only their members name: the
  // import made them for identifiers no record had. They are left out, so
  // that the links to them are resolved as the file's were.
  void leave_out_made_families() {
    std::unordered_set<RecordId> stated_by_family;
    for (const auto& [record, record_lines] : lines) {
      if (family_index.count(record) != 0 && !record_lines.empty()) {
        stated_by_family.insert(record);
      }
    }
    Statement holds(store,
                    "SELECT EXISTS (SELECT 1 FROM event WHERE record = ?1) OR "
                    "EXISTS (SELECT 1 FROM extra_line WHERE record = ?1) OR "
                    "EXISTS (SELECT 1 FROM note_link WHERE record = ?1) OR "
                    "EXISTS (SELECT 1 FROM citation WHERE record = ?1) OR "
                    "EXISTS (SELECT 1 FROM media_link WHERE record = ?1)");
    std::vector<RecordId> kept;
    for (RecordId family : families) {
      if (stated_by_family.count(family) == 0) {
        holds.reset();
        holds.bind(1, family);
        if (holds.step() && holds.integer(0) == 0) continue;
      }
      kept.push_back(family);
    }
    families = std::move(kept);
    family_index.clear();
    for (std::size_t k = 0; k < families.size(); ++k) {
      family_index.emplace(families[k], static_cast<int>(k));
      GedcomFamily& f = m.families.emplace_back();
      f.xref = xrefs[families[k]];
    }
  }

  // The header's SOUR and its VERS: whether this program wrote the file,
  // which decides what a family without a marriage is.
  void read_header() {
    Statement q(store,
                "SELECT x.sid, x.depth, x.tag, x.value FROM extra_line x "
                "JOIN record r ON r.id = x.record WHERE r.kind = 8 "
                "ORDER BY r.id, x.sid, x.line");
    int source_sid = -1;
    while (q.step()) {
      const int sid = static_cast<int>(q.integer(0));
      const int depth = static_cast<int>(q.integer(1));
      if (depth == 0 && is_tag(q.text(2), "SOUR")) {
        m.written_by_lineacle = trimmed(q.text(3)) == "LINEACLE";
        source_sid = sid;
      } else if (sid == source_sid && depth == 1 && is_tag(q.text(2), "VERS")) {
        m.lineacle_version = keep(trimmed(q.text(3)));
      }
    }
  }

  void keep_event(GedcomEvent& kept, const GedcomEvent& e) {
    if (kept.date.empty() && (!e.date.empty() || kept.place.empty())) kept = e;
  }

  void add_event(GedcomIndividual& p, const EventRow& e) {
    if (e.tag == "BIRT") return keep_event(p.birth, e.event);
    if (e.tag == "DEAT") return keep_event(p.death, e.event);
    if (e.event.date.empty() && e.event.place.empty()) return;
    if (p.stand_ins == kNoStandIns) {
      p.stand_ins = static_cast<std::uint32_t>(m.stand_ins.size());
      m.stand_ins.emplace_back();
    }
    StandInEvents& kept = m.stand_ins[p.stand_ins];
    keep_event(e.tag == "CHR" ? kept.christening : kept.burial, e.event);
  }

  void add_link(int owner, const LinkRow& l) {
    auto target = xrefs.find(l.target);
    if (target == xrefs.end()) return;
    m.links.push_back({target->second, owner, l.kind, l.not_by_birth});
  }

  // The model's records in the store's order, each record's lines in its
  // own, as the file's lines would have filled them.
  void fill() {
    std::vector<std::pair<RecordId, bool>> order;  // id, is a person
    for (RecordId id : result.people) order.emplace_back(id, true);
    for (RecordId id : families) order.emplace_back(id, false);
    std::sort(order.begin(), order.end());
    for (auto& [id, is_person] : order) {
      std::vector<RecordLine>& record_lines = lines[id];
      std::stable_sort(record_lines.begin(), record_lines.end(),
                       [](const RecordLine& a, const RecordLine& b) {
                         return std::tie(a.position, a.sub_position) <
                                std::tie(b.position, b.sub_position);
                       });
      if (is_person) {
        const int index = person_index[id];
        GedcomIndividual& p = m.individuals[static_cast<std::size_t>(index)];
        p.first_name = static_cast<std::uint32_t>(m.names.size());
        for (const RecordLine& l : record_lines) {
          if (l.kind == RecordLine::Kind::kName ||
              l.kind == RecordLine::Kind::kVariant) {
            const NameRow& row = names[l.index];
            GedcomName& name = m.names.emplace_back();
            name.value = row.value;
            name.kind = row.kind;
            if (row.has_pieces) name.pieces = &m.name_pieces.emplace_back(row.pieces);
            ++p.name_count;
          } else if (l.kind == RecordLine::Kind::kEvent) {
            add_event(p, events[l.index]);
          } else {
            add_link(index, links[l.index]);
          }
        }
      } else {
        const int index = family_index[id];
        GedcomFamily& f = m.families[static_cast<std::size_t>(index)];
        for (const RecordLine& l : record_lines) {
          if (l.kind == RecordLine::Kind::kEvent) {
            f.marriage_recorded = true;
            keep_event(f.marriage, events[l.index].event);
          } else if (l.kind == RecordLine::Kind::kLink) {
            add_link(index, links[l.index]);
          }
        }
      }
    }
  }
};

}  // namespace

StoreModel read_store_model(Store& store) {
  ReadTransaction snapshot(store);
  Reader r(store);
  r.read_records();
  r.read_names();
  r.read_events();
  r.read_links();
  r.leave_out_made_families();
  r.read_header();
  r.fill();
  r.m.has_trailer = true;
  resolve_gedcom_links(r.m);
  return std::move(r.result);
}

}  // namespace lin
