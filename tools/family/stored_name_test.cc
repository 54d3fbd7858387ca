#include "family/stored_name.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(StoredName, SplitsAFieldAtItsCommasAndJoinsItBack) {
  struct Case {
    const char* what;
    const char* field;
    NameParts parts;
    const char* joined;  // the field as join_stored_name writes it
  };
  const Case cases[] = {
      {"surname and given", "Fox, Jacob", {"Fox", "Jacob", ""}, "Fox, Jacob"},
      {"a suffix",
       "Fox, Jacob, Sr.",
       {"Fox", "Jacob", "Sr."},
       "Fox, Jacob, Sr."},
      {"no comma: all given", "Jacob Sr.", {"", "Jacob Sr.", ""}, "Jacob Sr."},
      {"a surname alone, written bare", "Fox,", {"Fox", "", ""}, "Fox"},
      {"a suffix without given names",
       "FitzGerald,, David",
       {"FitzGerald", "", "David"},
       "FitzGerald, David"},
      {"a suffix without a surname",
       ", Jacob, Sr.",
       {"", "Jacob", "Sr."},
       "Jacob Sr."},
      {"further commas are blanks of the suffix",
       "Ash, Tom, Jr., Esq.",
       {"Ash", "Tom", "Jr. Esq."},
       "Ash, Tom, Jr. Esq."},
      {"blanks around the parts",
       " Ash ,  Tom  Lee ,Jr. ",
       {"Ash", "Tom Lee", "Jr."},
       "Ash, Tom Lee, Jr."},
      {"padding", "Ash, Tom                  ", {"Ash", "Tom", ""}, "Ash, Tom"},
      {"cut before three blanks, as the charts read it",
       "Ash   , Tom",
       {"", "Ash", ""},
       "Ash"},
      {"blank", "", {"", "", ""}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NameParts p = split_stored_name(c.field);
    EXPECT_EQ(p.surname, c.parts.surname);
    EXPECT_EQ(p.given, c.parts.given);
    EXPECT_EQ(p.suffix, c.parts.suffix);
    std::string joined = join_stored_name(p);
    EXPECT_EQ(joined, c.joined);
    // What join writes reads back as itself.
    EXPECT_EQ(join_stored_name(split_stored_name(joined)), joined);
  }
  // A comma inside a part separates words.
  EXPECT_EQ(join_stored_name({"Garner, Zielinski", "Louis, XIV", ""}),
            "Garner Zielinski, Louis XIV");
}

TEST(StoredName, TidiesATypedNameWithoutCuttingIt) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"Fox, Jacob, Sr.", "Fox, Jacob, Sr."},
      {"Fox ,Jacob,Sr.", "Fox, Jacob, Sr."},
      {"Fox,Jacob,,", "Fox, Jacob"},
      {"Smith   John", "Smith John"},
      {"  Ash,  Tom  ", "Ash, Tom"},
      {",", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(tidy_stored_name(c.typed), c.stored);
  }
}

}  // namespace
}  // namespace lin
