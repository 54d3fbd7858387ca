#include "family/name_shortening.h"

#include <cassert>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "family/stored_name.h"

namespace lin {

namespace {

enum class Role : unsigned char { kTitle, kGiven, kSuffix };
enum class Form : unsigned char { kWhole, kInitial, kGone };

struct Word {
  std::string text;
  Role role;
  Form form = Form::kWhole;
};

// One step of shortening: WORDS go from the form FROM to the form TO
// together (a title goes whole).
struct Step {
  std::vector<std::size_t> words;
  Form from = Form::kWhole;
  Form to = Form::kGone;
};

bool is_roman_numeral(std::string_view w) {
  return w.find_first_not_of("IVXLCDM") == std::string_view::npos;
}

// A letter of code page 437: ASCII, the accented Latin letters and the
// Greek ones.
bool is_letter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0x80 && c <= 0xA5) || (c >= 0xE0 && c <= 0xEB);
}

// Whether W may become an initial: a word of letters that is no Roman
// numeral, no abbreviation already and long enough for an initial to save
// room.
bool abbreviable(std::string_view w) {
  return w.size() >= 3 && is_letter(static_cast<unsigned char>(w[0])) &&
         w.find('.') == std::string_view::npos && !is_roman_numeral(w);
}

// The closing mark of a word that opens a nickname or an aside and does
// not close it ("\"Sr." of "\"Sr. Sabina\"", "(of"), or 0.
char unclosed(std::string_view w) {
  if (w.size() < 1 || (w[0] != '"' && w[0] != '(')) return 0;
  const char close = w[0] == '"' ? '"' : ')';
  return w.find(close, 1) == std::string_view::npos ? close : 0;
}

// The words of NAME as shortening takes them: a nickname or an aside of
// several words ("\"Sr. Sabina\"") is one, so that it goes whole.
std::vector<Word> words_of(const FullName& name) {
  std::vector<Word> words;
  auto add = [&](const std::vector<std::string>& part, Role role) {
    char open = 0;
    for (const std::string& w : part) {
      if (open != 0) {
        words.back().text += " " + w;
        if (w.find(open) != std::string::npos) open = 0;
        continue;
      }
      words.push_back({w, role});
      open = unclosed(w);
    }
  };
  add(name.title, Role::kTitle);
  add(name.given, Role::kGiven);
  add(name.suffix, Role::kSuffix);
  return words;
}

std::string text_of(const FullName& name, const std::vector<Word>& words,
                    bool folded = false) {
  NameParts parts{name.surname, {}, {}};
  for (const Word& w : words) {
    if (w.form == Form::kGone) continue;
    std::string& part =
        w.role == Role::kSuffix && !folded ? parts.suffix : parts.given;
    if (!part.empty()) part += ' ';
    if (w.form == Form::kInitial) {
      part += w.text.front();
      part += '.';
    } else {
      part += w.text;
    }
  }
  // Dropping or shortening a word may leave a slash outside the
  // parentheses that held it.
  parts.given = without_surname_marks(parts.given);
  parts.suffix = without_surname_marks(parts.suffix);
  return join_stored_name(parts);
}

bool fits(const std::string& text) { return text.size() <= kStoredNameWidth; }

bool has_slash(const FullName& name) {
  auto in = [](const std::string& t) {
    return t.find('/') != std::string::npos;
  };
  if (in(name.surname)) return true;
  for (const auto* part : {&name.title, &name.given, &name.suffix})
    for (const std::string& w : *part)
      if (in(w)) return true;
  return false;
}

// The length of text_of's text, counted without making it: the ladder
// tries many forms of every long name of an import. The words hold no
// comma and no run of blanks, so the text is their sum as
// join_stored_name puts them together; only a slash, which text_of may
// blank, takes the long way.
std::size_t length_of(const FullName& name, const std::vector<Word>& words,
                      bool slash, bool folded = false) {
  if (slash) return text_of(name, words, folded).size();
  std::size_t given = 0, suffix = 0;
  for (const Word& w : words) {
    if (w.form == Form::kGone) continue;
    std::size_t& part = w.role == Role::kSuffix && !folded ? suffix : given;
    part += (part > 0 ? 1 : 0) + (w.form == Form::kInitial ? 2 : w.text.size());
  }
  const std::size_t surname = name.surname.size();
  if (suffix > 0)
    given += given > 0 && surname > 0 ? 2 + suffix
             : given > 0              ? 1 + suffix
                                      : suffix;
  if (surname == 0) return given;
  return given == 0 ? surname : surname + 2 + given;
}

// Whether WORDS fit, with their suffix set apart by a blank only when the
// comma alone is too much ("Garner Zielinski, Lewis Sr"): the comma goes
// before any letter does. *FOLDED says which.
bool fitting(const FullName& name, const std::vector<Word>& words, bool slash,
             bool* folded) {
  *folded = false;
  assert(length_of(name, words, slash) == text_of(name, words).size());
  if (length_of(name, words, slash) <= kStoredNameWidth) return true;
  *folded = true;
  return length_of(name, words, slash, true) <= kStoredNameWidth;
}

// The steps that shorten a name, in the order they are taken. Those that
// touch a word of KEEP (indices into the words) come after all the others,
// in the same order among themselves.
std::vector<Step> steps_for(const std::vector<Word>& words,
                            const std::set<std::size_t>& keep) {
  std::vector<std::size_t> title, given, suffix;
  for (std::size_t i = 0; i < words.size(); ++i) {
    (words[i].role == Role::kTitle   ? title
     : words[i].role == Role::kGiven ? given
                                     : suffix)
        .push_back(i);
  }
  std::vector<Step> steps;
  std::vector<Form> form(words.size(), Form::kWhole);
  auto step = [&](std::vector<std::size_t> which, Form to) {
    steps.push_back({which, form[which.front()], to});
    for (std::size_t i : which) form[i] = to;
  };
  auto initial = [&](std::size_t i) {
    if (abbreviable(words[i].text)) step({i}, Form::kInitial);
  };
  auto gone = [&](std::size_t i) { step({i}, Form::kGone); };
  if (!title.empty()) step(title, Form::kGone);
  const std::size_t n = given.size();
  if (n > 2) {
    for (std::size_t k = n - 2; k >= 1; --k) initial(given[k]);
    for (std::size_t k = n - 2; k >= 1; --k) gone(given[k]);
  }
  if (n >= 2) initial(given[n - 1]);
  for (std::size_t k = suffix.size(); k > 1; --k) gone(suffix[k - 1]);
  if (n >= 1) initial(given[0]);
  if (n >= 2) gone(given[n - 1]);
  if (!suffix.empty()) gone(suffix[0]);
  if (n >= 1) gone(given[0]);

  auto kept = [&](const Step& s) {
    for (std::size_t w : s.words)
      if (keep.contains(w)) return true;
    return false;
  };
  std::vector<Step> ordered;
  for (const Step& s : steps)
    if (!kept(s)) ordered.push_back(s);
  for (const Step& s : steps)
    if (kept(s)) ordered.push_back(s);
  return ordered;
}

// TEXT cut to the width, never ending in a blank, a comma or a hyphen.
std::string cut(std::string text) {
  if (text.size() > kStoredNameWidth) text.resize(kStoredNameWidth);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == ',' || text.back() == '-')) {
    text.pop_back();
  }
  return text;
}

// How NAME shortens: the text it takes on its own, and, when asked, the
// texts it may take instead when another name holds that one.
struct Shortening {
  std::string chosen;
  std::vector<std::string> others;
};

// The steps are taken until the name fits; then each word they reduced is
// given back what it lost, the last reduced first, wherever the name still
// fits ("Fernandez Fernandez, Avis" rather than "..., A." once the suffix
// had to go). No step fitting, the last form is cut. The other texts: the
// cuts of the forms too long, the shortest first, since it holds the words
// that go last; then the forms after the chosen one.
Shortening shortening(const FullName& name, const std::set<std::size_t>& keep,
                      bool with_others = false) {
  const bool slash = has_slash(name);
  std::vector<Word> words = words_of(name);
  std::vector<Step> steps = steps_for(words, keep);
  std::vector<std::string> too_long;
  Shortening out;
  bool folded = false;
  bool fit = fitting(name, words, slash, &folded);
  std::size_t taken = 0;
  while (!fit && taken < steps.size()) {
    if (with_others) too_long.push_back(text_of(name, words));
    for (std::size_t w : steps[taken].words) words[w].form = steps[taken].to;
    ++taken;
    fit = fitting(name, words, slash, &folded);
  }
  if (!fit) {
    out.chosen = cut(text_of(name, words));
  } else {
    std::vector<Word> fitted = words;
    for (std::size_t k = taken; k > 0; --k) {
      const Step& s = steps[k - 1];
      // A word a later step reduced further waits for that one.
      if (fitted[s.words.front()].form != s.to) continue;
      for (std::size_t w : s.words) fitted[w].form = s.from;
      bool f = false;
      if (fitting(name, fitted, slash, &f)) {
        folded = f;
      } else {
        for (std::size_t w : s.words) fitted[w].form = s.to;
      }
    }
    out.chosen = text_of(name, fitted, folded);
  }
  if (!with_others) return out;
  auto add = [&](std::string text) {
    if (text == out.chosen) return;
    for (const std::string& known : out.others)
      if (known == text) return;
    out.others.push_back(std::move(text));
  };
  for (auto t = too_long.rbegin(); t != too_long.rend(); ++t) add(cut(*t));
  for (std::size_t k = taken; k < steps.size(); ++k) {
    for (std::size_t w : steps[k].words) words[w].form = steps[k].to;
    bool f = false;
    if (fitting(name, words, slash, &f)) add(text_of(name, words, f));
  }
  return out;
}

std::set<std::string> word_set(const FullName& name) {
  std::set<std::string> out;
  for (const Word& w : words_of(name)) out.insert(w.text);
  return out;
}

}  // namespace

std::string full_stored_name(const FullName& name) {
  return text_of(name, words_of(name));
}

std::string shortened_name(const FullName& name) {
  return shortening(name, {}).chosen;
}

std::vector<std::string> shortened_names(std::span<const FullName> names) {
  const std::size_t n = names.size();
  std::vector<std::string> full(n), result(n);
  for (std::size_t i = 0; i < n; ++i) {
    full[i] = full_stored_name(names[i]);
    result[i] = fits(full[i]) ? full[i] : shortening(names[i], {}).chosen;
  }
  std::map<std::string, std::vector<std::size_t>> by_result;
  for (std::size_t i = 0; i < n; ++i) by_result[result[i]].push_back(i);

  // In a group of names that differ but come out the same, the words each
  // has that another lacks tell them apart: they go last.
  std::vector<std::set<std::size_t>> keep(n);
  std::vector<bool> contested(n, false);
  for (const auto& [text, members] : by_result) {
    bool differ = false;
    for (std::size_t i : members)
      differ = differ || full[i] != full[members[0]];
    if (!differ) continue;
    std::vector<std::set<std::string>> sets;
    for (std::size_t i : members) sets.push_back(word_set(names[i]));
    for (std::size_t a = 0; a < members.size(); ++a) {
      const std::size_t i = members[a];
      if (full[i].size() <= kStoredNameWidth) continue;
      contested[i] = true;
      std::vector<Word> words = words_of(names[i]);
      for (std::size_t w = 0; w < words.size(); ++w) {
        for (std::size_t b = 0; b < members.size(); ++b) {
          if (full[members[b]] != full[i] && !sets[b].contains(words[w].text)) {
            keep[i].insert(w);
            break;
          }
        }
      }
    }
  }

  // Each text is held by one full name: those that fit hold their own,
  // the others take, in order, the first form no other name holds.
  std::unordered_map<std::string, std::size_t> holder;
  for (std::size_t i = 0; i < n; ++i)
    if (full[i].size() <= kStoredNameWidth) holder.emplace(full[i], i);
  for (std::size_t pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < n; ++i) {
      if (full[i].size() <= kStoredNameWidth || contested[i] != (pass == 1))
        continue;
      Shortening options = shortening(names[i], keep[i], contested[i]);
      result[i] = options.chosen;
      options.others.insert(options.others.begin(), options.chosen);
      for (const std::string& option : options.others) {
        auto it = holder.find(option);
        if (it == holder.end() || full[it->second] == full[i]) {
          result[i] = option;
          break;
        }
      }
      holder.emplace(result[i], i);
    }
  }
  return result;
}

}  // namespace lin
