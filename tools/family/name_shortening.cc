#include "family/name_shortening.h"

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
  const std::string* text;
  Role role;
  Form form = Form::kWhole;
};

// One step of shortening: WORDS take the form TO together (a title goes
// whole).
struct Step {
  std::vector<std::size_t> words;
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

std::vector<Word> words_of(const FullName& name) {
  std::vector<Word> words;
  for (const std::string& w : name.title) words.push_back({&w, Role::kTitle});
  for (const std::string& w : name.given) words.push_back({&w, Role::kGiven});
  for (const std::string& w : name.suffix) words.push_back({&w, Role::kSuffix});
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
      part += w.text->front();
      part += '.';
    } else {
      part += *w.text;
    }
  }
  // Dropping or shortening a word may leave a slash outside the
  // parentheses that held it.
  parts.given = without_surname_marks(parts.given);
  parts.suffix = without_surname_marks(parts.suffix);
  return join_stored_name(parts);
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
  auto initial = [&](std::size_t i) {
    if (abbreviable(*words[i].text)) steps.push_back({{i}, Form::kInitial});
  };
  auto gone = [&](std::size_t i) { steps.push_back({{i}, Form::kGone}); };
  if (!title.empty()) steps.push_back({title, Form::kGone});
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

// The forms of NAME, from the whole name through each step that changes
// it. A form one comma too long is followed by itself with the suffix set
// apart by a blank only ("Garner Zielinski, Lewis Sr"): the comma goes
// before any letter does.
std::vector<std::string> forms_of(const FullName& name,
                                  const std::set<std::size_t>& keep) {
  std::vector<Word> words = words_of(name);
  std::vector<std::string> forms;
  auto add = [&] {
    std::string text = text_of(name, words);
    if (!forms.empty() && text == forms.back()) return;
    forms.push_back(text);
    if (text.size() > kStoredNameWidth) {
      std::string folded = text_of(name, words, true);
      if (folded.size() <= kStoredNameWidth) forms.push_back(folded);
    }
  };
  add();
  for (const Step& s : steps_for(words, keep)) {
    for (std::size_t w : s.words) words[w].form = s.to;
    add();
  }
  return forms;
}

// The stored forms NAME may take, the one it takes alone first (the first
// form that fits, else the cut of the last); then the cuts of the forms too
// long, the shortest first, since it holds the words that go last; then
// the forms that fit after the first.
std::vector<std::string> candidates(const FullName& name,
                                    const std::set<std::size_t>& keep) {
  std::vector<std::string> forms = forms_of(name, keep);
  std::vector<std::string> out;
  auto add = [&](std::string text) {
    for (const std::string& known : out)
      if (known == text) return;
    out.push_back(std::move(text));
  };
  std::size_t first = 0;
  while (first < forms.size() && forms[first].size() > kStoredNameWidth)
    ++first;
  if (first < forms.size()) add(forms[first]);
  for (std::size_t k = first; k > 0; --k) add(cut(forms[k - 1]));
  for (std::size_t k = first + 1; k < forms.size(); ++k) add(forms[k]);
  return out;
}

std::string chosen(const FullName& name, const std::set<std::size_t>& keep) {
  std::vector<std::string> forms = forms_of(name, keep);
  for (const std::string& form : forms)
    if (form.size() <= kStoredNameWidth) return form;
  return cut(forms.back());
}

std::set<std::string> word_set(const FullName& name) {
  std::set<std::string> out;
  for (const Word& w : words_of(name)) out.insert(*w.text);
  return out;
}

}  // namespace

std::string full_stored_name(const FullName& name) {
  return text_of(name, words_of(name));
}

std::string shortened_name(const FullName& name) { return chosen(name, {}); }

std::vector<std::string> shortened_names(std::span<const FullName> names) {
  const std::size_t n = names.size();
  std::vector<std::string> full(n), result(n);
  for (std::size_t i = 0; i < n; ++i) {
    full[i] = full_stored_name(names[i]);
    result[i] =
        full[i].size() <= kStoredNameWidth ? full[i] : chosen(names[i], {});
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
          if (full[members[b]] != full[i] &&
              !sets[b].contains(*words[w].text)) {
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
      std::vector<std::string> options = candidates(names[i], keep[i]);
      result[i] = options.front();
      for (const std::string& option : options) {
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
