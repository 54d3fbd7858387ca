#include "gedcom/gedcom_name.h"

#include <vector>

#include "console/text.h"
#include "family/stored_name.h"
#include "text/transliterate.h"

namespace lin {

namespace {

struct ValueParts {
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

// The parts of one name (UTF-8, blanks collapsed). From the value: the
// surname between slashes (every pair of them; slashes inside parentheses
// are not surname marks), the given names before, a suffix after ("William
// /Willis/ Jr."). When the file gives pieces (GIVN, SURN, SPFX, NPFX, NSFX)
// they decide, the value filling in what they leave out: the surname prefix
// stands with the surname, NPFX is the title.
ValueParts name_parts(const GedcomName& full) {
  static const NamePieces kNoPieces;
  const NamePieces& name = full.pieces != nullptr ? *full.pieces : kNoPieces;
  ValueParts parts;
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

// TEXT's words, a comma separating them as a blank does. A slash outside
// parentheses (which only a piece such as GIVN can hold: the value's own
// mark the surname) separates them too, since going out in a NAME value it
// would mark a surname.
std::vector<std::string> words_of(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  int depth = 0;
  for (char c : text + " ") {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == ' ' || c == ',' || (c == '/' && depth == 0)) {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

std::string joined_words(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

}  // namespace

std::string surname_first(const GedcomName& name) {
  ValueParts p = name_parts(name);
  std::string given = p.title;
  if (!given.empty() && !p.given.empty()) given += ' ';
  given += p.given;
  return join_stored_name({p.surname, given, p.suffix});
}

RecordFullName record_full_name(std::span<const GedcomName> names) {
  RecordFullName out;
  if (names.empty()) return out;
  ValueParts parts = name_parts(names[0]);
  auto latin = [](const ValueParts& p) {
    return has_latin_form(p.surname) && has_latin_form(p.given) &&
           has_latin_form(p.title) && has_latin_form(p.suffix);
  };
  if (!latin(parts)) {
    for (const GedcomName& variant : names.subspan(1)) {
      ValueParts candidate = name_parts(variant);
      bool empty = candidate.surname.empty() && candidate.given.empty() &&
                   candidate.title.empty() && candidate.suffix.empty();
      if (!empty && latin(candidate)) {
        parts = std::move(candidate);
        break;
      }
    }
  }
  // Each part in code page 437 and in words: a comma inside a part (GIVN
  // "Louis, XIV", SURN "Garner, Zielinski") separates words, as the
  // stored name's commas separate its parts.
  auto shown = [&](const std::string& text) {
    // The parts are collapsed already: plain ASCII stays as it is.
    bool plain = true;
    for (char c : text) plain = plain && c >= 0x20 && c <= 0x7E;
    if (plain) return words_of(text);
    Cp437Text t = transliterate(text);
    out.unknown += t.unknown;
    return words_of(t.text);
  };
  out.name.surname = joined_words(shown(parts.surname));
  out.name.title = shown(parts.title);
  out.name.given = shown(parts.given);
  out.name.suffix = shown(parts.suffix);
  return out;
}

RecordName record_name(std::span<const GedcomName> names) {
  RecordFullName full = record_full_name(names);
  std::string text = shortened_name(full.name);
  if (text.empty()) return {"(no name)", 0};
  return {text, full.unknown};
}

}  // namespace lin
