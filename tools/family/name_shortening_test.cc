#include "family/name_shortening.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "family/stored_name.h"

namespace lin {
namespace {

// "Surname|Title|Given|Suffix", each part's words apart by blanks.
FullName full(const std::string& text) {
  std::vector<std::string> parts(4);
  std::istringstream in(text);
  for (std::string& part : parts) std::getline(in, part, '|');
  auto words = [](const std::string& part) {
    std::vector<std::string> out;
    std::istringstream w(part);
    for (std::string word; w >> word;) out.push_back(word);
    return out;
  };
  return {parts[0], words(parts[1]), words(parts[2]), words(parts[3])};
}

TEST(NameShortening, KeepsNamesThatDifferApartWhereTheRoomAllows) {
  struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> stored;
  };
  const Case cases[] = {
      {"a later given name: a middle name becomes an initial first",
       {"Bach||Johann Christoph Friedrich|", "Bach||Johann Christoph|"},
       {"Bach, Johann C. Friedrich", "Bach, Johann Christoph"}},
      {"a Roman numeral, with a long suffix",
       {"Tudor||Henry VII|King of England",
        "Tudor||Henry VIII|King of England"},
       {"Tudor, Henry VII, King of", "Tudor, Henry VIII, King of"}},
      {"a middle name against none, before a suffix",
       {"Willis||William Columbia|Jr.", "Willis||William|Jr."},
       {"Willis, William C., Jr.", "Willis, William, Jr."}},
      {"the words that differ go last",
       {"Featherstonehaugh-Ash||John Edward|",
        "Featherstonehaugh-Ash||John Henry|"},
       {"Featherstonehaugh-Ash, E.", "Featherstonehaugh-Ash, H."}},
      {"alike to their initials: the next name takes a cut",
       {"Featherstonehaugh-Ash||John Edward|",
        "Featherstonehaugh-Ash||John Edwin|"},
       {"Featherstonehaugh-Ash, E.", "Featherstonehaugh-Ash, Edw"}},
      {"a title is what differs",
       {"Featherstonehaugh-Ash|Dr.|John Edward|",
        "Featherstonehaugh-Ash||John Edward|"},
       {"Featherstonehaugh-Ash, Dr.", "Featherstonehaugh-Ash, J."}},
      {"the same name twice stays the same",
       {"Featherstonehaugh-Ash||John Edward|",
        "Featherstonehaugh-Ash||John Edward|"},
       {"Featherstonehaugh-Ash, J.", "Featherstonehaugh-Ash, J."}},
      {"a surname that fills the room leaves none to tell them apart",
       {"Ashgrove-Featherstonehaugh-Smythe||John|",
        "Ashgrove-Featherstonehaugh-Smythe||Jane|"},
       {"Ashgrove-Featherstonehaugh", "Ashgrove-Featherstonehaugh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<FullName> names;
    for (const std::string& n : c.names) names.push_back(full(n));
    std::vector<std::string> stored = shortened_names(names);
    EXPECT_EQ(stored, c.stored);
    for (const std::string& s : stored) {
      EXPECT_LE(s.size(), kStoredNameWidth);
      // Each reads back as itself: the export gives the importer the same.
      EXPECT_EQ(tidy_stored_name(s), s);
    }
  }
}

// The names a plain cut or the old rule of dropping whole given names would
// have merged, and the rule for each name on its own.
TEST(NameShortening, ShortensOneNameByItsRule) {
  struct Case {
    const char* name;
    const char* stored;
  };
  const Case cases[] = {
      {"Moore|Sir|John|", "Moore, Sir John"},
      {"de Allen|Lt. Cmndr.|Joseph|jr.", "de Allen, Joseph, jr."},
      {"Schmidt||John Jacob Jingleheimer|", "Schmidt, John Jingleheimer"},
      {"Hohenzollern||Karl Friedrich August|III", "Hohenzollern, Karl A., III"},
      {"Oberschwarzenberg||Maximilian|VII", "Oberschwarzenberg, M., VII"},
      {"Oberschwarzenberg||Maximilian|VIII", "Oberschwarzenberg, M. VIII"},
      {"Wolfeschlegelsteinhausen||Rose|", "Wolfeschlegelsteinhausen"},
      // What a later step made room for is given back.
      {"Fernandez Fern\xA0ndez|Dr.|Avis|III", "Fernandez Fern\xA0ndez, Avis"},
      {"Jankowski||Margaret Jane \"Maggie\"|", "Jankowski, M. J. \"Maggie\""},
      // A nickname of two words goes whole.
      {"Kristensen||Sarah \"Sr. Sabina\"|", "Kristensen, Sarah"},
      {"Ashgrove-Featherstonehaugh-Smythe|||", "Ashgrove-Featherstonehaugh"},
      {"Kitterbridge-Masters|||Jr.", "Kitterbridge-Masters, Jr."},
      {"Kitterbridge-Mastersons|||Jr.", "Kitterbridge-Mastersons"},
      {"|||", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shortened_name(full(c.name)), c.stored);
  }
}

}  // namespace
}  // namespace lin
