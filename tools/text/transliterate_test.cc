#include "text/transliterate.h"

#include <gtest/gtest.h>

namespace lin {
namespace {

TEST(Transliterate, KeepsWhatCodePage437HasAndSpellsTheRest) {
  struct Case {
    const char* what;
    const char* utf8;
    const char* cp437;
    int unknown;
  };
  const Case cases[] = {
      {"kept letters", "é ü ñ ß Ç Å", "\x82 \x81 \xA4 \xE1 \x80 \x8F", 0},
      {"marks taken off", "Łódź",
       "L\xA2"
       "dz",
       0},
      {"decomposed input is composed first", "Rene\u0301e",
       "Ren\x82"
       "e",
       0},
      {"a mark the code page cannot show is dropped", "Dvor\u030Ca\u0301k",
       "Dvor\xA0k", 0},
      {"outer mark dropped, inner kept", "\u01D8", "\x81", 0},  // ǘ
      {"Cyrillic", "Жуков", "Zhukov", 0},
      {"Cyrillic in capitals", "ЖУКОВ", "ZHUKOV", 0},
      {"Ukrainian", "Ґалина", "Galina", 0},
      {"Greek with accents", "Παπαδόπουλος", "Papadopoulos", 0},
      {"Greek signs of the code page are spelled too", "Σωκράτης", "Sokratis",
       0},
      {"letters with no mark", "Øster Ærø, Œuvre", "Oster \x92ro, OEuvre", 0},
      {"quotes and dashes", "“Bill” – O’Neil", "\"Bill\" - O'Neil", 0},
      {"other scripts spelled by ICU, words with capitals", "王 小明",
       "Wang Xiao Ming", 0},
      {"Arabic", "محمد علي", "Mhmd 'ly", 0},
      {"Hebrew", "דוד לוי", "Dwd Lwy", 0},
      {"kana", "たなか", "Tanaka", 0},
      {"two scripts in one run", "田中 כהן", "Tian Zhong Khn", 0},
      {"among Latin letters", "Li, 小明 (Ming)", "Li, Xiao Ming (Ming)", 0},
      {"what no one spells is still \"?\"", "Anna \U0001F339", "Anna ?", 1},
      {"control bytes and glyph characters never become control bytes",
       "a\tb\x1b"
       "c\u263A",
       "a b c?", 1},
      {"invisible characters vanish", "Ann\u00ADa\u200B", "Anna", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cp437Text t = transliterate(c.utf8);
    EXPECT_EQ(t.text, c.cp437);
    EXPECT_EQ(t.unknown, c.unknown);
  }
}

TEST(RecordForm, IsWhatTheChartFilesHoldAndSaysWhenItIsCut) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* form;
    bool cut;
  };
  const Case cases[] = {
      {"Kraków, Poland", 20, "Krak\xA2w, Poland", false},
      {"Müller, Hans", 26, "M\x81ller, Hans", false},
      {"Zieliński, Łucja", 26, "Zielinski, Lucja", false},
      {"王 小明", 26, "Wang Xiao Ming", false},
      {"Chicago, Illinois, USA", 20, "Chicago, Illinois, U", true},
      {"Aleksandrowicz-Wiśniewska, Małgorzata", 26,
       "Aleksandrowicz-Wisniewska,", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const RecordForm form = record_form(c.text, c.width);
    EXPECT_EQ(form.text, c.form);
    EXPECT_EQ(form.cut, c.cut);
  }
}

TEST(HasLatinForm, TellsLatinTextFromOtherScripts) {
  EXPECT_TRUE(has_latin_form("Wiśniewska, Zofia"));
  EXPECT_TRUE(has_latin_form("Nguy\u1EC5n"));
  EXPECT_TRUE(has_latin_form("O’Neil – “Bill”"));
  EXPECT_FALSE(has_latin_form("Жуков"));
  EXPECT_FALSE(has_latin_form("Μαρία"));
  EXPECT_FALSE(has_latin_form("田中"));
}

}  // namespace
}  // namespace lin
