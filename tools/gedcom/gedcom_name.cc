#include "gedcom/gedcom_name.h"

#include <vector>

#include "console/text.h"
#include "gedcom/transliterate.h"

namespace lin {

namespace {

struct NameParts {
  std::string title;
  std::string given;
  std::string surname;
  std::string suffix;
};

std::string collapsed(std::string_view text) {
  return collapse_blanks(text, " \t\n\r");
}

bool has_pieces(const NamePieces& n) {
  return !n.given.empty() || !n.surname.empty() || !n.title.empty() ||
         !n.surname_prefix.empty() || !n.suffix.empty();
}

// TEXT without PREFIX at its start (as a whole word), or TEXT.
std::string without_leading(const std::string& text,
                            const std::string& prefix) {
  if (prefix.empty() || text.compare(0, prefix.size(), prefix) != 0) {
    return text;
  }
  if (text.size() > prefix.size() && text[prefix.size()] != ' ') return text;
  return collapsed(text.substr(prefix.size()));
}

std::string without_trailing(const std::string& text,
                             const std::string& suffix) {
  if (suffix.empty() || text.size() < suffix.size() ||
      text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return text;
  }
  std::size_t at = text.size() - suffix.size();
  if (at > 0 && text[at - 1] != ' ') return text;
  return collapsed(text.substr(0, at));
}

// The slashes of VALUE that mark the surname: those outside parentheses,
// since a title may hold one ("John (4th/6th Baron) /Greystoke/").
std::vector<std::size_t> surname_slashes(std::string_view value) {
  std::vector<std::size_t> at;
  int depth = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '(') ++depth;
    if (value[i] == ')' && depth > 0) --depth;
    if (value[i] == '/' && depth == 0) at.push_back(i);
  }
  return at;
}

std::string joined_parts(const NameParts& p) {
  std::string rest = p.title;
  for (const std::string* piece : {&p.given, &p.suffix}) {
    if (piece->empty()) continue;
    if (!rest.empty()) rest += ' ';
    rest += *piece;
  }
  if (p.surname.empty()) return rest;
  if (rest.empty()) return p.surname;
  return p.surname + ", " + rest;
}

// The parts of one name (UTF-8, blanks collapsed). From the value: the
// surname between slashes (every pair of them; slashes inside parentheses
// are not surname marks), the given names before, a suffix after ("William
// /Willis/ Jr."). When the file gives pieces (GIVN, SURN, SPFX, NPFX, NSFX)
// they decide, the value filling in what they leave out: the surname prefix
// stands with the surname, NPFX is the title.
NameParts name_parts(const GedcomName& full) {
  static const NamePieces kNoPieces;
  const NamePieces& name = full.pieces != nullptr ? *full.pieces : kNoPieces;
  NameParts parts;
  std::string_view value = full.value;
  std::vector<std::size_t> slashes = surname_slashes(value);
  if (!slashes.empty()) {
    // Every part between a pair of slashes is surname ("/Garcia/ /Lopez/");
    // what stands before is given names, what follows a suffix.
    std::string surname;
    for (std::size_t k = 0; k + 1 < slashes.size(); k += 2) {
      surname += " ";
      surname += value.substr(slashes[k] + 1, slashes[k + 1] - slashes[k] - 1);
    }
    std::size_t last = slashes.size() % 2 == 0 ? slashes.back() : value.size();
    if (slashes.size() % 2 == 1) {
      surname += " ";
      surname += value.substr(slashes.back() + 1);
    }
    for (std::size_t k = 1; k + 1 < slashes.size(); k += 2) {
      surname += " ";
      surname += value.substr(slashes[k] + 1, slashes[k + 1] - slashes[k] - 1);
    }
    parts.surname = collapsed(surname);
    parts.given = collapsed(value.substr(0, slashes.front()));
    if (last < value.size()) parts.suffix = collapsed(value.substr(last + 1));
  } else if (!name.surname.empty() || !name.given.empty()) {
    parts.surname = collapsed(name.surname);
    parts.given = collapsed(name.given);
    if (parts.given.empty()) {
      std::string whole = collapsed(value);
      std::size_t at =
          parts.surname.empty() ? std::string::npos : whole.find(parts.surname);
      if (at != std::string::npos) whole.erase(at, parts.surname.size());
      parts.given = collapsed(whole);
    }
  } else {
    parts.given = collapsed(value);
  }
  if (!has_pieces(name)) return parts;

  // The pieces say what the value only shows: built from them, the value
  // filling in what they leave out.
  parts.title = collapsed(name.title);
  if (!name.suffix.empty()) parts.suffix = collapsed(name.suffix);
  if (!name.given.empty()) {
    parts.given = collapsed(name.given);
  } else {
    parts.given = without_trailing(without_leading(parts.given, parts.title),
                                   parts.suffix);
  }
  std::string prefix = collapsed(name.surname_prefix);
  if (!name.surname.empty()) {
    parts.surname = collapsed(name.surname);
    if (!prefix.empty()) parts.surname = prefix + " " + parts.surname;
  } else if (!prefix.empty() &&
             without_leading(parts.surname, prefix) == parts.surname) {
    parts.surname = collapsed(prefix + " " + parts.surname);
  }
  return parts;
}

}  // namespace

std::string surname_first(const GedcomName& name) {
  return joined_parts(name_parts(name));
}

namespace {

constexpr std::size_t kWidth = static_cast<std::size_t>(kNameWidth);

std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    if (end > pos) words.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return words;
}

struct Shown {
  std::string surname;
  std::string title;
  std::vector<std::string> given;
  std::string suffix;
};

std::string joined(const Shown& s) {
  std::string rest = s.title;
  for (const std::string& g : s.given) {
    if (!rest.empty()) rest += ' ';
    rest += g;
  }
  if (!s.suffix.empty()) {
    if (!rest.empty()) rest += ' ';
    rest += s.suffix;
  }
  if (s.surname.empty()) return rest;
  if (rest.empty()) return s.surname;
  return s.surname + ", " + rest;
}

void trim_end(std::string& text) {
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == ',' || text.back() == '-')) {
    text.pop_back();
  }
}

// The name in at most 26 characters, keeping what tells two people apart
// longest: titles go first, then given names after the first, then the
// first given name shrinks, then the suffix; the surname stays whole as
// long as it can.
std::string fitted(Shown s) {
  std::string text = joined(s);
  if (text.size() <= kWidth) return text;
  s.title.clear();
  if ((text = joined(s)).size() <= kWidth) return text;
  while (s.given.size() > 1) {
    s.given.pop_back();
    if ((text = joined(s)).size() <= kWidth) return text;
  }
  if (!s.given.empty()) {
    std::size_t over = text.size() - kWidth;
    std::string& first = s.given.front();
    if (over < first.size()) {
      first.resize(first.size() - over);
      trim_end(first);
      if (!first.empty() && (text = joined(s)).size() <= kWidth) return text;
    }
    if (!s.suffix.empty()) {
      first.resize(std::min<std::size_t>(first.size(), 1));
      text = joined(s);
    }
  }
  if (text.size() > kWidth && !s.suffix.empty()) {
    std::size_t over = text.size() - kWidth;
    s.suffix.resize(over < s.suffix.size() ? s.suffix.size() - over : 0);
    trim_end(s.suffix);
    text = joined(s);
  }
  if (text.size() > kWidth) text.resize(kWidth);
  trim_end(text);
  return text;
}

}  // namespace

RecordName record_name(std::span<const GedcomName> names) {
  if (names.empty()) return {"(no name)", 0};
  NameParts parts = name_parts(names[0]);
  auto latin = [](const NameParts& p) {
    return has_latin_form(p.surname) && has_latin_form(p.given) &&
           has_latin_form(p.title) && has_latin_form(p.suffix);
  };
  if (!latin(parts)) {
    for (const GedcomName& variant : names.subspan(1)) {
      NameParts candidate = name_parts(variant);
      bool empty = candidate.surname.empty() && candidate.given.empty() &&
                   candidate.title.empty() && candidate.suffix.empty();
      if (!empty && latin(candidate)) {
        parts = std::move(candidate);
        break;
      }
    }
  }
  int unknown = 0;
  auto shown = [&](const std::string& text) {
    // The parts are collapsed already: plain ASCII stays as it is.
    bool plain = true;
    for (char c : text) plain = plain && c >= 0x20 && c <= 0x7E;
    if (plain) return text;
    Cp437Text t = transliterate(text);
    unknown += t.unknown;
    return collapsed(t.text);
  };
  Shown s;
  s.surname = shown(parts.surname);
  s.title = shown(parts.title);
  s.given = words_of(shown(parts.given));
  s.suffix = shown(parts.suffix);
  std::string result = fitted(s);
  if (result.empty()) return {"(no name)", 0};
  return {result, unknown};
}

}  // namespace lin
