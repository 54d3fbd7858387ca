#include "view/store_model.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>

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

struct NameRow {
  int position = 0;
  int sub_position = -1;  // a variant's among its name's lines
  std::string value;
  NameKind kind = NameKind::kName;
  std::optional<NamePieces> pieces;  // views into texts below
  std::string given, surname, title, surname_prefix, suffix;
};

enum class EventKind : std::uint8_t {
  kBirth,
  kDeath,
  kChristening,
  kBurial,
  kMarriage
};

struct EventRow {
  int position = 0;
  EventKind kind = EventKind::kBirth;
  std::string date, place;
};

struct LinkRow {
  RecordId family = 0, person = 0;
  int family_position = 0, person_position = 0;
  int role = 3;    // 1 husband, 2 wife, 3 child
  int stated = 3;  // 1 the family's line, 2 the individual's, 3 both
  bool not_by_birth = false;
};

struct PersonRows {
  std::string xref;
  char sex = ' ';
  std::vector<NameRow> names;
  std::vector<EventRow> events;
};

struct FamilyRows {
  std::string xref;
  std::vector<EventRow> marriages;
  std::vector<std::size_t> links;  // into the link rows
  bool holds_structures = false;
};

char sex_code(std::string_view written) {
  const std::string_view sex = trimmed(written);
  const char c = sex.empty() ? ' ' : sex[0];
  return c == 'M' || c == 'm' ? 'M' : c == 'F' || c == 'f' ? 'F' : ' ';
}

bool by_birth(std::string_view pedigree) {
  const std::string_view v = trimmed(pedigree);
  return v.size() == 5 && (v[0] == 'b' || v[0] == 'B') &&
         (v.substr(1) == "irth" || v.substr(1) == "IRTH");
}

std::optional<EventKind> event_kind(std::string_view tag) {
  if (is_tag(tag, "BIRT")) return EventKind::kBirth;
  if (is_tag(tag, "DEAT")) return EventKind::kDeath;
  if (is_tag(tag, "CHR") || is_tag(tag, "BAPM")) return EventKind::kChristening;
  if (is_tag(tag, "BURI") || is_tag(tag, "CREM")) return EventKind::kBurial;
  if (is_tag(tag, "MARR")) return EventKind::kMarriage;
  return std::nullopt;
}

// The columns every reader of these rows selects, in this order.
constexpr char kNameColumns[] =
    "record, sid, parent, position, tag, value, given, surname, name_prefix, "
    "surname_prefix, suffix";
constexpr char kEventColumns[] = "record, position, tag, date, place";
constexpr char kLinkColumns[] =
    "family, family_position, person, role, pedigree, person_position, "
    "stated";
constexpr char kEventTags[] =
    "parent = 0 AND tag IN ('BIRT', 'DEAT', 'CHR', 'BAPM', 'BURI', 'CREM', "
    "'MARR')";

// Names of one record read in (parent, position) order: a variant follows
// its name, by the name's position and then its own.
void add_name_row(const Statement& q, PersonRows& person,
                  std::map<int, int>& name_positions) {
  const int sid = static_cast<int>(q.integer(1));
  const int parent = static_cast<int>(q.integer(2));
  const int position = static_cast<int>(q.integer(3));
  const std::string_view tag = q.text(4);
  NameRow row;
  if (parent == 0) {
    if (!is_tag(tag, "NAME")) return;
    name_positions[sid] = position;
    row.position = position;
  } else {
    auto found = name_positions.find(parent);
    if (found == name_positions.end()) return;
    if (!is_tag(tag, "ROMN") && !is_tag(tag, "TRAN")) return;
    row.kind =
        is_tag(tag, "ROMN") ? NameKind::kRomanised : NameKind::kTranslated;
    row.position = found->second;
    row.sub_position = position;
  }
  row.value = std::string(trimmed(q.text(5)));
  row.given = std::string(trimmed(q.text(6)));
  row.surname = std::string(trimmed(q.text(7)));
  row.title = std::string(trimmed(q.text(8)));
  row.surname_prefix = std::string(trimmed(q.text(9)));
  row.suffix = std::string(trimmed(q.text(10)));
  if (!row.given.empty() || !row.surname.empty() || !row.title.empty() ||
      !row.surname_prefix.empty() || !row.suffix.empty()) {
    row.pieces.emplace();
  }
  person.names.push_back(std::move(row));
}

std::optional<EventRow> event_row(const Statement& q) {
  const std::optional<EventKind> kind = event_kind(q.text(2));
  if (!kind) return std::nullopt;
  return EventRow{static_cast<int>(q.integer(1)), *kind,
                  std::string(trimmed(q.text(3))),
                  std::string(trimmed(q.text(4)))};
}

LinkRow link_row(const Statement& q) {
  LinkRow l;
  l.family = q.integer(0);
  l.family_position = static_cast<int>(q.integer(1));
  l.person = q.integer(2);
  l.role = static_cast<int>(q.integer(3));
  l.not_by_birth = l.role == 3 && !q.is_null(4) &&
                   !trimmed(q.text(4)).empty() && !by_birth(q.text(4));
  l.person_position = static_cast<int>(q.integer(5));
  l.stated = static_cast<int>(q.integer(6));
  return l;
}

void keep_event(GedcomEvent& kept, const GedcomEvent& e) {
  if (kept.date.empty() && (!e.date.empty() || kept.place.empty())) kept = e;
}

}  // namespace

// The rows read, by record id, and the model made of them.
struct StorePart::Rows {
  explicit Rows(Store& s) : store(s), snapshot(s) {}
  Store& store;
  ReadTransaction snapshot;
  std::map<RecordId, PersonRows> people;  // in the store's order
  std::map<RecordId, FamilyRows> families;
  std::vector<LinkRow> links;
  std::unordered_map<RecordId, bool> complete;
  bool written_by_lineacle = false;
  std::string lineacle_version;

  // The header's SOUR and its VERS: whether this program wrote the file,
  // which decides what a family without a marriage is. A header is a
  // record without an identifier unless its file gave it one: those are
  // found through the identifiers' index, and only a store without such a
  // header has every record scanned for one (the scan was most of a view's
  // time in a large family).
  void read_header() {
    if (!read_headers("r.xref IS NULL AND r.kind = 8")) {
      read_headers("r.kind = 8");
    }
  }

  // Whether any header matched WHERE.
  bool read_headers(const std::string& where) {
    const std::string sql =
        "SELECT x.sid, x.depth, x.tag, x.value, r.id FROM record r "
        "LEFT JOIN extra_line x ON x.record = r.id WHERE " +
        where + " ORDER BY r.id, x.sid, x.line";
    Statement q(store, sql.c_str());
    bool found = false;
    int source_sid = -1;
    while (q.step()) {
      found = true;
      if (q.is_null(0)) continue;
      const int sid = static_cast<int>(q.integer(0));
      const int depth = static_cast<int>(q.integer(1));
      if (depth == 0 && is_tag(q.text(2), "SOUR")) {
        written_by_lineacle = trimmed(q.text(3)) == "LINEACLE";
        source_sid = sid;
      } else if (sid == source_sid && depth == 1 &&
                 is_tag(q.text(2), "VERS")) {
        lineacle_version = std::string(trimmed(q.text(3)));
      }
    }
    return found;
  }

  // Whether a family record holds anything of its own: one the import made
  // for an identifier that only its members named holds nothing.
  bool holds_structures(RecordId family) {
    Statement& q = store.statement(
        "SELECT EXISTS (SELECT 1 FROM event WHERE record = ?1) OR "
        "EXISTS (SELECT 1 FROM extra_line WHERE record = ?1) OR "
        "EXISTS (SELECT 1 FROM note_link WHERE record = ?1) OR "
        "EXISTS (SELECT 1 FROM citation WHERE record = ?1) OR "
        "EXISTS (SELECT 1 FROM media_link WHERE record = ?1)");
    q.bind(1, family);
    const bool holds = q.step() && q.integer(0) != 0;
    q.reset();
    return holds;
  }

  // --- the whole store ---

  void read_all() {
    {
      Statement q(store,
                  "SELECT id, kind, xref, sex FROM record WHERE kind IN (1, 2)");
      while (q.step()) {
        if (q.integer(1) == 1) {
          PersonRows& p = people[q.integer(0)];
          p.xref = std::string(q.text(2));
          p.sex = sex_code(q.text(3));
          complete[q.integer(0)] = true;
        } else {
          families[q.integer(0)].xref = std::string(q.text(2));
        }
      }
    }
    {
      const std::string sql = std::string("SELECT ") + kNameColumns +
                              " FROM name ORDER BY record, parent, position";
      Statement q(store, sql.c_str());
      RecordId record = 0;
      std::map<int, int> positions;
      PersonRows* person = nullptr;
      while (q.step()) {
        if (q.integer(0) != record) {
          record = q.integer(0);
          positions.clear();
          auto found = people.find(record);
          person = found == people.end() ? nullptr : &found->second;
        }
        if (person != nullptr) add_name_row(q, *person, positions);
      }
    }
    {
      const std::string sql = std::string("SELECT ") + kEventColumns +
                              " FROM event WHERE " + kEventTags;
      Statement q(store, sql.c_str());
      while (q.step()) add_event(q);
    }
    {
      const std::string sql =
          std::string("SELECT ") + kLinkColumns + " FROM link";
      Statement q(store, sql.c_str());
      while (q.step()) add_link(link_row(q));
    }
    for (auto& [id, family] : families) {
      if (family.links.empty()) family.holds_structures = holds_structures(id);
    }
  }

  void add_event(const Statement& q) {
    std::optional<EventRow> row = event_row(q);
    if (!row) return;
    const RecordId record = q.integer(0);
    if (row->kind == EventKind::kMarriage) {
      auto found = families.find(record);
      if (found != families.end()) found->second.marriages.push_back(*row);
    } else {
      auto found = people.find(record);
      if (found != people.end()) found->second.events.push_back(*row);
    }
  }

  void add_link(const LinkRow& l) {
    auto family = families.find(l.family);
    if (family == families.end() || people.count(l.person) == 0) return;
    family->second.links.push_back(links.size());
    links.push_back(l);
  }

  // --- by need ---
  //
  // Each step reads the rows of many records at once, their ids bound as
  // one JSON array, so that a view costs a few statements a round rather
  // than a few for each individual.

  static std::string id_list(const std::vector<RecordId>& ids) {
    std::string list = "[";
    for (RecordId id : ids) {
      if (list.size() > 1) list += ',';
      list += std::to_string(id);
    }
    return list + "]";
  }

  void complete_people(const std::vector<RecordId>& ids) {
    std::vector<RecordId> asked;
    for (RecordId id : ids) {
      bool& done = complete[id];
      if (!done) asked.push_back(id);
      done = true;
    }
    if (asked.empty()) return;
    const std::string list = id_list(asked);
    std::vector<RecordId> new_families;
    {
      Statement& q = store.statement(
          "SELECT id, xref, sex FROM record WHERE id IN "
          "(SELECT value FROM json_each(?1))");
      q.bind(1, list);
      while (q.step()) {
        PersonRows& p = people[q.integer(0)];
        p.xref = std::string(q.text(1));
        p.sex = sex_code(q.text(2));
      }
      q.reset();
    }
    {
      Statement& q = store.statement(
          "SELECT family FROM link WHERE person IN "
          "(SELECT value FROM json_each(?1))");
      q.bind(1, list);
      while (q.step()) {
        const RecordId family = q.integer(0);
        if (families.count(family) == 0) {
          families[family];
          new_families.push_back(family);
        }
      }
      q.reset();
    }
    if (new_families.empty()) return;
    const std::string family_list = id_list(new_families);
    {
      Statement& q = store.statement(
          "SELECT l.family, l.family_position, l.person, l.role, l.pedigree, "
          "l.person_position, l.stated, r.xref, r.sex FROM link l "
          "JOIN record r ON r.id = l.person WHERE l.family IN "
          "(SELECT value FROM json_each(?1))");
      q.bind(1, family_list);
      while (q.step()) {
        const LinkRow l = link_row(q);
        if (people.count(l.person) == 0) {
          PersonRows& p = people[l.person];
          p.xref = std::string(q.text(7));
          p.sex = sex_code(q.text(8));
        }
        families[l.family].links.push_back(links.size());
        links.push_back(l);
      }
      q.reset();
    }
    {
      Statement& q = store.statement(
          "SELECT id, xref FROM record WHERE id IN "
          "(SELECT value FROM json_each(?1))");
      q.bind(1, family_list);
      while (q.step()) families[q.integer(0)].xref = std::string(q.text(1));
      q.reset();
    }
    // In a file this program wrote, a family without a marriage is only
    // the parents of a child: the choice needs to know which have one.
    read_marriages(new_families, family_list);
    for (RecordId family : new_families) {
      FamilyRows& f = families[family];
      if (f.links.empty()) f.holds_structures = holds_structures(family);
    }
  }

  void read_marriages(const std::vector<RecordId>& ids,
                      const std::string& list) {
    for (RecordId id : ids) families[id].marriages.clear();
    Statement& q = store.statement(
        "SELECT record, position, tag, date, place FROM event WHERE record IN "
        "(SELECT value FROM json_each(?1)) AND parent = 0 AND tag = 'MARR'");
    q.bind(1, list);
    while (q.step()) {
      if (std::optional<EventRow> row = event_row(q)) {
        families[q.integer(0)].marriages.push_back(*row);
      }
    }
    q.reset();
  }

  void read_details(const std::vector<RecordId>& ids) {
    const std::string list = id_list(ids);
    for (RecordId id : ids) {
      PersonRows& p = people[id];
      p.names.clear();
      p.events.clear();
    }
    {
      Statement& q = store.statement(
          "SELECT record, sid, parent, position, tag, value, given, surname, "
          "name_prefix, surname_prefix, suffix FROM name WHERE record IN "
          "(SELECT value FROM json_each(?1)) ORDER BY record, parent, "
          "position");
      q.bind(1, list);
      RecordId record = 0;
      std::map<int, int> positions;
      while (q.step()) {
        if (q.integer(0) != record) {
          record = q.integer(0);
          positions.clear();
        }
        add_name_row(q, people[record], positions);
      }
      q.reset();
    }
    {
      Statement& q = store.statement(
          "SELECT record, position, tag, date, place FROM event WHERE "
          "record IN (SELECT value FROM json_each(?1)) AND parent = 0 AND "
          "tag IN ('BIRT', 'DEAT', 'CHR', 'BAPM', 'BURI', 'CREM')");
      q.bind(1, list);
      while (q.step()) {
        if (std::optional<EventRow> row = event_row(q)) {
          people[q.integer(0)].events.push_back(*row);
        }
      }
      q.reset();
    }
  }

  // --- the model ---

  // A line of a record that the model reads, put in the record's order.
  struct Line {
    int position = 0;
    int sub_position = -1;
    enum class Kind : std::uint8_t { kName, kEvent, kLink } kind;
    std::size_t index = 0;
  };

  StoreModel model(bool details_of_all) const {
    StoreModel result;
    GedcomModel& m = result.model;
    m.written_by_lineacle = written_by_lineacle;
    m.lineacle_version = m.texts.keep(lineacle_version);
    m.has_trailer = true;
    // The model is made again in each round of a view by need: its
    // lookups are sized once and its lines sorted in place.
    std::unordered_map<RecordId, std::string_view> xrefs;
    xrefs.reserve(people.size() + families.size());
    std::unordered_map<RecordId, int> person_index;
    person_index.reserve(people.size());
    m.individuals.reserve(people.size());
    result.people.reserve(people.size());
    std::string at_xref;
    auto kept_xref = [&](const std::string& xref) {
      at_xref.assign(1, '@').append(xref).push_back('@');
      return m.texts.keep(at_xref);
    };
    for (const auto& [id, p] : people) {
      const std::string_view xref = kept_xref(p.xref);
      xrefs.emplace(id, xref);
      person_index.emplace(id, static_cast<int>(m.individuals.size()));
      GedcomIndividual& person = m.individuals.emplace_back();
      person.xref = xref;
      person.sex = p.sex;
      result.people.push_back(id);
    }
    // Families with nothing in them that only their members name are left
    // out, so that the links to them are resolved as the file's were.
    std::vector<std::pair<RecordId, const FamilyRows*>> kept;
    for (const auto& [id, f] : families) {
      const std::string_view xref = kept_xref(f.xref);
      xrefs.emplace(id, xref);
      bool stated = f.holds_structures;
      for (std::size_t k : f.links) stated = stated || (links[k].stated & 1);
      if (stated) {
        kept.emplace_back(id, &f);
        m.families.emplace_back().xref = xref;
      }
    }
    std::vector<std::vector<Line>> person_links(people.size());
    for (const auto& [id, f] : families) {
      for (std::size_t k : f.links) {
        const LinkRow& l = links[k];
        if ((l.stated & 2) == 0) continue;
        auto found = person_index.find(l.person);
        if (found == person_index.end()) continue;
        person_links[static_cast<std::size_t>(found->second)].push_back(
            {l.person_position, -1, Line::Kind::kLink, k});
      }
    }
    auto add_link = [&](int owner, LinkKind kind, RecordId target,
                        bool not_by_birth) {
      m.links.push_back({xrefs[target], owner, kind, not_by_birth});
    };
    // Stable, and without the buffer a stable sort takes: a record has a
    // few lines, mostly in order already.
    auto in_order = [](std::vector<Line>& lines) {
      for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line line = lines[i];
        std::size_t j = i;
        for (; j > 0 && std::tie(line.position, line.sub_position) <
                            std::tie(lines[j - 1].position,
                                     lines[j - 1].sub_position);
             --j) {
          lines[j] = lines[j - 1];
        }
        lines[j] = line;
      }
    };
    // Records in the store's order, individuals and families as they come,
    // each with its lines in its own order, as the file's lines filled them.
    auto person_it = people.begin();
    auto family_it = kept.begin();
    int person_count = 0;
    int family_count = 0;
    std::vector<Line> lines;
    while (person_it != people.end() || family_it != kept.end()) {
      const bool person_next =
          family_it == kept.end() ||
          (person_it != people.end() && person_it->first < family_it->first);
      if (person_next) {
        const PersonRows& p = person_it->second;
        ++person_it;
        const int index = person_count++;
        lines.swap(person_links[static_cast<std::size_t>(index)]);
        const bool detailed = details_of_all || !p.names.empty() ||
                              !p.events.empty();
        if (detailed) {
          for (std::size_t k = 0; k < p.names.size(); ++k) {
            lines.push_back({p.names[k].position, p.names[k].sub_position,
                             Line::Kind::kName, k});
          }
          for (std::size_t k = 0; k < p.events.size(); ++k) {
            lines.push_back({p.events[k].position, -1, Line::Kind::kEvent, k});
          }
        }
        in_order(lines);
        GedcomIndividual& person =
            m.individuals[static_cast<std::size_t>(index)];
        person.first_name = static_cast<std::uint32_t>(m.names.size());
        for (const Line& line : lines) {
          if (line.kind == Line::Kind::kName) {
            const NameRow& row = p.names[line.index];
            GedcomName& name = m.names.emplace_back();
            name.value = m.texts.keep(row.value);
            name.kind = row.kind;
            if (row.pieces) {
              NamePieces pieces;
              pieces.given = m.texts.keep(row.given);
              pieces.surname = m.texts.keep(row.surname);
              pieces.title = m.texts.keep(row.title);
              pieces.surname_prefix = m.texts.keep(row.surname_prefix);
              pieces.suffix = m.texts.keep(row.suffix);
              name.pieces = &m.name_pieces.emplace_back(pieces);
            }
            ++person.name_count;
          } else if (line.kind == Line::Kind::kEvent) {
            add_person_event(m, person, p.events[line.index]);
          } else {
            const LinkRow& l = links[line.index];
            add_link(index, l.role == 3 ? LinkKind::kFamc : LinkKind::kFams,
                     l.family, l.not_by_birth);
          }
        }
      } else {
        const FamilyRows& f = *family_it->second;
        ++family_it;
        const int index = family_count++;
        lines.clear();
        for (std::size_t k = 0; k < f.marriages.size(); ++k) {
          lines.push_back({f.marriages[k].position, -1, Line::Kind::kEvent, k});
        }
        for (std::size_t k : f.links) {
          if ((links[k].stated & 1) == 0) continue;
          lines.push_back(
              {links[k].family_position, -1, Line::Kind::kLink, k});
        }
        in_order(lines);
        for (const Line& line : lines) {
          GedcomFamily& family = m.families[static_cast<std::size_t>(index)];
          if (line.kind == Line::Kind::kEvent) {
            const EventRow& e = f.marriages[line.index];
            family.marriage_recorded = true;
            keep_event(family.marriage,
                       {m.texts.keep(e.date), m.texts.keep(e.place)});
          } else {
            const LinkRow& l = links[line.index];
            add_link(index,
                     l.role == 1   ? LinkKind::kHusband
                     : l.role == 2 ? LinkKind::kWife
                                   : LinkKind::kChild,
                     l.person, false);
          }
        }
      }
    }
    resolve_gedcom_links(m);
    return result;
  }

  static void add_person_event(GedcomModel& m, GedcomIndividual& p,
                               const EventRow& row) {
    const GedcomEvent e{m.texts.keep(row.date), m.texts.keep(row.place)};
    if (row.kind == EventKind::kBirth) return keep_event(p.birth, e);
    if (row.kind == EventKind::kDeath) return keep_event(p.death, e);
    if (e.date.empty() && e.place.empty()) return;
    if (p.stand_ins == kNoStandIns) {
      p.stand_ins = static_cast<std::uint32_t>(m.stand_ins.size());
      m.stand_ins.emplace_back();
    }
    StandInEvents& kept = m.stand_ins[p.stand_ins];
    keep_event(
        row.kind == EventKind::kChristening ? kept.christening : kept.burial,
        e);
  }
};

StoreModel read_store_model(Store& store) {
  StorePart::Rows rows(store);
  rows.read_header();
  rows.read_all();
  return rows.model(true);
}

StorePart::StorePart(Store& store) : rows_(std::make_unique<Rows>(store)) {
  rows_->read_header();
}

StorePart::~StorePart() = default;

void StorePart::complete(const std::vector<RecordId>& people) {
  rows_->complete_people(people);
}

bool StorePart::is_complete(RecordId person) const {
  auto found = rows_->complete.find(person);
  return found != rows_->complete.end() && found->second;
}

StoreModel StorePart::model(const std::vector<RecordId>& detailed) {
  if (!detailed.empty()) rows_->read_details(detailed);
  return rows_->model(false);
}

std::size_t StorePart::people_read() const { return rows_->people.size(); }

}  // namespace lin
