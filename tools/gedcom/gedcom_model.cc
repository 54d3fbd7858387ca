#include "gedcom/gedcom_model.h"

#include <string>

#include "gedcom/gedcom_links.h"

namespace lin {

namespace {

std::string_view trimmed(std::string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && (text[start] == ' ' || text[start] == '\t')) ++start;
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  return text.substr(start, end - start);
}

// VALUE, the value of LINE trimmed, in storage that lasts as long as the
// model.
std::string_view kept(GedcomModel& m, const GedcomLine& line,
                      std::string_view value) {
  if (!line.joined || value.empty()) return value;
  return m.texts.keep(value);
}

std::string_view kept(GedcomModel& m, const GedcomLine& line) {
  return kept(m, line, trimmed(line.value));
}

void fill(GedcomModel& m, std::string_view& slot, const GedcomLine& line) {
  if (slot.empty()) slot = kept(m, line);
}

// A text of LINE (a name or a place) kept as kept() does, with the "@@"
// that stands for one "@" read as one: each of them in 5.5 and 5.5.1, only
// a leading one in 7.0, where an "@" further on is itself.
std::string_view kept_text(GedcomParse& p, const GedcomLine& line) {
  std::string_view value = trimmed(line.value);
  std::size_t at = value.find("@@");
  if (at == std::string_view::npos || (p.version_70 && at != 0)) {
    return kept(p.model, line, value);
  }
  if (p.version_70) return p.model.texts.keep(value.substr(1));
  std::string text(value.substr(0, at));
  for (std::size_t i = at; i < value.size(); ++i) {
    text += value[i];
    if (value[i] == '@' && i + 1 < value.size() && value[i + 1] == '@') ++i;
  }
  return p.model.texts.keep(text);
}

void fill_text(GedcomParse& p, std::string_view& slot, const GedcomLine& line) {
  if (slot.empty()) slot = kept_text(p, line);
}

using EventOf = GedcomParse::EventOf;

EventOf individual_event(std::string_view tag) {
  if (is_tag(tag, "BIRT")) return EventOf::kBirth;
  if (is_tag(tag, "DEAT")) return EventOf::kDeath;
  if (is_tag(tag, "CHR") || is_tag(tag, "BAPM")) return EventOf::kChristening;
  if (is_tag(tag, "BURI") || is_tag(tag, "CREM")) return EventOf::kBurial;
  return EventOf::kNone;
}

void fill_event(GedcomParse& p, GedcomEvent& event, const GedcomLine& line) {
  if (is_tag(line.tag, "DATE")) fill(p.model, event.date, line);
  if (is_tag(line.tag, "PLAC")) fill_text(p, event.place, line);
}

// Adds the pointer of LINE; false for the pointer that points nowhere on
// purpose.
bool add_link(GedcomModel& m, int owner, LinkKind kind,
              const GedcomLine& line) {
  std::string_view target = trimmed(line.value);
  if (target == "@VOID@") return false;
  target = m.texts.keep(target);
  m.links.push_back({target, owner, kind, false});
  return true;
}

bool is_name_variant(std::string_view tag) {
  return is_tag(tag, "ROMN") || is_tag(tag, "TRAN");
}

void name_piece(GedcomParse& p, GedcomName& name, const GedcomLine& line) {
  GedcomModel& m = p.model;
  const std::string_view& tag = line.tag;
  if (!is_tag(tag, "GIVN") && !is_tag(tag, "SURN") && !is_tag(tag, "NPFX") &&
      !is_tag(tag, "SPFX") && !is_tag(tag, "NSFX")) {
    return;
  }
  // NAME is the last name read, so its pieces are the last made.
  if (name.pieces == nullptr) name.pieces = &m.name_pieces.emplace_back();
  NamePieces& pieces = m.name_pieces.back();
  if (is_tag(line.tag, "GIVN")) fill_text(p, pieces.given, line);
  if (is_tag(line.tag, "SURN")) fill_text(p, pieces.surname, line);
  if (is_tag(line.tag, "NPFX")) fill_text(p, pieces.title, line);
  if (is_tag(line.tag, "SPFX")) fill_text(p, pieces.surname_prefix, line);
  if (is_tag(line.tag, "NSFX")) fill_text(p, pieces.suffix, line);
}

void individual_line(GedcomParse& p, const GedcomLine& line) {
  GedcomModel& m = p.model;
  GedcomIndividual& person = m.individuals.back();
  int index = static_cast<int>(m.individuals.size()) - 1;
  const std::string_view* open = p.open_tags;
  if (line.level == 1) {
    if (is_tag(line.tag, "NAME")) {
      m.names.emplace_back().value = kept_text(p, line);
      ++person.name_count;
    } else if (is_tag(line.tag, "SEX")) {
      std::string_view v = trimmed(line.value);
      char c = v.empty() ? ' ' : v[0];
      person.sex = c == 'M' || c == 'm'   ? 'M'
                   : c == 'F' || c == 'f' ? 'F'
                                          : ' ';
    } else if (EventOf event = individual_event(line.tag);
               event != EventOf::kNone) {
      p.open_event = {};
      p.open_event_of = event;
      p.open_event_record = static_cast<std::uint32_t>(index);
    } else if (is_tag(line.tag, "FAMS")) {
      add_link(m, index, LinkKind::kFams, line);
    } else if (is_tag(line.tag, "FAMC")) {
      p.open_famc = add_link(m, index, LinkKind::kFamc, line);
    }
    return;
  }
  if (line.level == 2) {
    if (is_tag(open[1], "NAME")) {
      if (is_name_variant(line.tag)) {
        GedcomName& variant = m.names.emplace_back();
        variant.value = kept_text(p, line);
        variant.kind = is_tag(line.tag, "ROMN") ? NameKind::kRomanised
                                                : NameKind::kTranslated;
        ++person.name_count;
      } else {
        name_piece(p, m.names.back(), line);
      }
    } else if (is_tag(open[1], "FAMC") && is_tag(line.tag, "PEDI")) {
      if (p.open_famc) {
        std::string_view v = trimmed(line.value);
        bool birth = v.size() == 5 && (v[0] == 'b' || v[0] == 'B') &&
                     (v.substr(1) == "irth" || v.substr(1) == "IRTH");
        m.links.back().not_by_birth = !birth;
      }
    } else if (p.open_event_of != EventOf::kNone) {
      fill_event(p, p.open_event, line);
    }
    return;
  }
  if (line.level == 3 && is_tag(open[1], "NAME") && is_name_variant(open[2]) &&
      m.names.size() > person.first_name) {
    name_piece(p, m.names.back(), line);
  }
}

void family_line(GedcomParse& p, const GedcomLine& line) {
  GedcomModel& m = p.model;
  int index = static_cast<int>(m.families.size()) - 1;
  if (line.level == 1) {
    if (is_tag(line.tag, "HUSB")) add_link(m, index, LinkKind::kHusband, line);
    if (is_tag(line.tag, "WIFE")) add_link(m, index, LinkKind::kWife, line);
    if (is_tag(line.tag, "CHIL")) add_link(m, index, LinkKind::kChild, line);
    if (is_tag(line.tag, "MARR")) {
      m.families[index].marriage_recorded = true;
      p.open_event = {};
      p.open_event_of = EventOf::kMarriage;
      p.open_event_record = static_cast<std::uint32_t>(index);
    }
    return;
  }
  if (line.level == 2 && p.open_event_of != EventOf::kNone) {
    fill_event(p, p.open_event, line);
  }
}

// The open event E becomes the record's event KEPT unless that already has
// a date, or has a place and E no date.
void keep_event(GedcomEvent& kept, const GedcomEvent& e) {
  if (kept.date.empty() && (!e.date.empty() || kept.place.empty())) kept = e;
}

// A christening or a burial gets its room only when it has something to
// keep. Out of line: few records have them, and every birth, death and
// marriage ends in close_open_event.
[[gnu::noinline]] void close_stand_in(GedcomParse& p) {
  const GedcomEvent& e = p.open_event;
  if (e.date.empty() && e.place.empty()) return;
  GedcomModel& m = p.model;
  GedcomIndividual& person = m.individuals[p.open_event_record];
  if (person.stand_ins == kNoStandIns) {
    person.stand_ins = static_cast<std::uint32_t>(m.stand_ins.size());
    m.stand_ins.emplace_back();
  }
  StandInEvents& kept = m.stand_ins[person.stand_ins];
  keep_event(
      p.open_event_of == EventOf::kChristening ? kept.christening : kept.burial,
      e);
}

// Ends the open event, found only now by its record's index.
void close_open_event(GedcomParse& p) {
  GedcomModel& m = p.model;
  const std::uint32_t record = p.open_event_record;
  switch (p.open_event_of) {
    case EventOf::kNone:
      break;
    case EventOf::kBirth:
      keep_event(m.individuals[record].birth, p.open_event);
      break;
    case EventOf::kDeath:
      keep_event(m.individuals[record].death, p.open_event);
      break;
    case EventOf::kMarriage:
      keep_event(m.families[record].marriage, p.open_event);
      break;
    case EventOf::kChristening:
    case EventOf::kBurial:
      close_stand_in(p);
      break;
  }
  p.open_event_of = EventOf::kNone;
}

void close_event(GedcomParse& p) {
  if (p.open_event_of != EventOf::kNone) close_open_event(p);
}

void record_line(GedcomParse& p, const GedcomLine& line) {
  GedcomModel& m = p.model;
  using Record = GedcomParse::Record;
  if (line.level <= 1) close_event(p);
  if (line.level == 0) {
    if (is_tag(line.tag, "INDI")) {
      p.record = Record::kIndividual;
      GedcomIndividual& person = m.individuals.emplace_back();
      person.xref = m.texts.keep(line.xref);
      person.line = static_cast<std::uint32_t>(line.number);
      person.first_name = static_cast<std::uint32_t>(m.names.size());
    } else if (is_tag(line.tag, "FAM")) {
      p.record = Record::kFamily;
      GedcomFamily& family = m.families.emplace_back();
      family.xref = m.texts.keep(line.xref);
      family.line = static_cast<std::uint32_t>(line.number);
    } else if (is_tag(line.tag, "HEAD")) {
      p.record = Record::kHeader;
    } else {
      if (is_tag(line.tag, "TRLR")) m.has_trailer = true;
      p.record = Record::kOther;
    }
    return;
  }
  if (line.level < 4) p.open_tags[line.level] = line.tag;
  if (p.record == Record::kHeader && line.level == 1 &&
      is_tag(line.tag, "SOUR")) {
    m.written_by_lineacle = trimmed(line.value) == "LINEACLE";
  }
  if (p.record == Record::kHeader && line.level == 2 &&
      is_tag(p.open_tags[1], "SOUR") && is_tag(line.tag, "VERS")) {
    m.lineacle_version = m.texts.keep(trimmed(line.value));
  }
  if (p.record == Record::kHeader && line.level == 2 &&
      is_tag(p.open_tags[1], "GEDC") && is_tag(line.tag, "VERS")) {
    p.version_70 = trimmed(line.value).starts_with("7");
  }
  if (p.record == Record::kIndividual) individual_line(p, line);
  if (p.record == Record::kFamily) family_line(p, line);
}

// Once the first stretch of a large text is read, room for the whole of it
// by the same measure and a quarter more: a vector that doubles holds its
// old and its new copy at once, which for the largest lists would be the
// peak of the reading. Room never written takes no memory.
void reserve_for_the_rest(GedcomParse& p) {
  const GedcomReader& r = p.reader;
  if (p.reserved || r.position < p.measure_from) return;
  p.reserved = true;
  if (r.text.size() < 4 * r.position) return;
  const double scale = 1.25 * static_cast<double>(r.text.size()) /
                       static_cast<double>(r.position);
  auto room = [&](auto& list) {
    list.reserve(
        static_cast<std::size_t>(static_cast<double>(list.size()) * scale) +
        64);
  };
  GedcomModel& m = p.model;
  room(m.individuals);
  room(m.families);
  room(m.names);
  room(m.links);
}

}  // namespace

const StandInEvents& stand_ins_of(const GedcomModel& m,
                                  const GedcomIndividual& person) {
  static const StandInEvents kNone;
  if (person.stand_ins >= m.stand_ins.size()) return kNone;
  return m.stand_ins[person.stand_ins];
}

ParseStatus parse_gedcom_some(GedcomParse& p, std::size_t bytes,
                              std::string& error) {
  if (p.done) return ParseStatus::kDone;
  reserve_for_the_rest(p);
  std::size_t stop = p.reader.position + bytes;
  GedcomLine line;
  while (p.reader.position < stop ||
         p.reader.position >= p.reader.text.size()) {
    ReadResult result = read_gedcom_line(p.reader, line, error);
    if (result == ReadResult::kError) {
      if (p.strict || !p.seen_header || p.reader.binary) {
        return ParseStatus::kError;
      }
      GedcomModel& m = p.model;
      if (m.first_unreadable.size() < kUnreadableLinesNamed) {
        m.first_unreadable.push_back(p.reader.error_line);
      }
      ++m.unreadable_lines;
      error.clear();
      continue;
    }
    if (result == ReadResult::kEnd) {
      close_event(p);
      p.model.lines_under_unreadable = p.reader.lines_under_bad;
      if (!p.seen_header) {
        error = "the file holds no GEDCOM lines";
        return ParseStatus::kError;
      }
      resolve_gedcom_links(p.model);
      p.done = true;
      return ParseStatus::kDone;
    }
    if (!p.seen_header) {
      if (line.level != 0 || !is_tag(line.tag, "HEAD")) {
        error = "line " + std::to_string(line.number) +
                ": a GEDCOM file begins with 0 HEAD";
        return ParseStatus::kError;
      }
      p.seen_header = true;
    }
    record_line(p, line);
  }
  return ParseStatus::kMore;
}

GedcomModel parse_gedcom(std::string_view text, std::string& error,
                         bool strict) {
  GedcomParse parse(text);
  parse.strict = strict;
  for (;;) {
    ParseStatus status = parse_gedcom_some(parse, 1 << 20, error);
    if (status == ParseStatus::kError) return {};
    if (status == ParseStatus::kDone) break;
  }
  GedcomModel model = std::move(parse.model);
  return model;
}

}  // namespace lin
