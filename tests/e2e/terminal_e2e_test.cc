// The real terminal platform on a pseudo-terminal, driven through the probe
// program: glyphs, attributes, key decoding, the cursor, the bell, a too
// small or larger terminal, the end of the program and the refusal to run
// without a usable terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <string>

#include "console/cp437.h"
#include "e2e/pty_session.h"
#include "support/temp_folder.h"

namespace lin {
namespace {

struct ProbeTest : testing::Test {
  TempFolder folder;

  PtyOptions probe(int rows = 25, int columns = 80) {
    PtyOptions o;
    o.program = LINEACLE_PROBE_PATH;
    o.folder = folder.path().string();
    o.rows = rows;
    o.columns = columns;
    return o;
  }
  static bool ready(const PtySession& p) {
    return p.row_text(1).starts_with("PROBE") &&
           p.row_text(7).starts_with("REVERSE BLINK");
  }
  static bool shows_key(const PtySession& p, const std::string& text) {
    return p.row_text(10).starts_with(text + " ") || p.row_text(10) == text;
  }
};

TEST_F(ProbeTest, EveryByteShowsAsItsGlyphWithTheThreeAttributes) {
  // Also where the locale is not UTF-8 or not set at all.
  for (const char* locale : {"C.UTF-8", "", "C", "POSIX"}) {
    SCOPED_TRACE(*locale == '\0' ? "no locale set" : locale);
    PtyOptions o = probe();
    o.locale = locale;
    PtySession p(o);
    ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
    for (int row = 0; row < 4; ++row) {
      std::string expected;
      for (int b = row * 64; b < row * 64 + 64; ++b) {
        expected += cp437_to_utf8(std::string(1, static_cast<char>(b)));
      }
      expected += std::string(16, ' ');
      EXPECT_EQ(p.row_text(2 + row), expected) << "row " << 2 + row;
    }
    EXPECT_EQ(p.row_attrs(7).substr(0, 14), "RRRRRRR.BBBBB.");
    EXPECT_EQ(p.row_attrs(2), std::string(80, '.'));
    EXPECT_TRUE(p.alt_screen());
    EXPECT_FALSE(p.cursor_visible());
    // A typed character outside ASCII still arrives as its byte.
    p.send("\xe2\x94\x8c");
    EXPECT_TRUE(p.wait_until_now([](const PtySession& s) {
      return shows_key(s, "KEY 1: DA");
    })) << p.screen_dump();
  }
}

TEST_F(ProbeTest, KeysArriveAsTheProgramsKeyTexts) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* shown;  // row 10 after the key; "" when the key is dropped
  } cases[] = {
      {"Enter as CR", "\r", "0D"},
      {"Enter as LF", "\n", "0D"},
      {"Backspace as DEL", "\x7f", "08"},
      {"Backspace as BS", "\b", "08"},
      {"Esc", "\x1b", "1B"},
      {"Up, normal mode", "\x1b[A", "00 48"},
      {"Up, application mode", "\x1bOA", "00 48"},
      {"Down", "\x1b[B", "00 50"},
      {"Down, application mode", "\x1bOB", "00 50"},
      {"Left", "\x1b[D", "00 4B"},
      {"Left, application mode", "\x1bOD", "00 4B"},
      {"Right", "\x1b[C", "00 4D"},
      {"Right, application mode", "\x1bOC", "00 4D"},
      {"Home", "\x1b[H", "00 47"},
      {"Home, vt220", "\x1b[1~", "00 47"},
      {"End", "\x1b[F", "00 4F"},
      {"Delete", "\x1b[3~", "00 53"},
      {"Page Down", "\x1b[6~", "00 51"},
      {"F1", "\x1bOP", "00 3B"},
      {"a small letter", "a", "61"},
      {"Space", " ", "20"},
      {"e acute, typed as UTF-8", "\xc3\xa9", "82"},
      {"a box corner", "\xe2\x94\x8c", "DA"},
      {"the euro sign, not in the code page", "\xe2\x82\xac", ""},
      {"a Han character, not in the code page", "\xe7\x8e\x8b", ""},
      {"a combining acute, not in the code page", "\xcc\x81", ""},
      {"the glyph of Esc, which must not act as Esc", "\xe2\x86\x90", ""},
      // Bytes that are not UTF-8 are dropped as keys; what follows them
      // still arrives, and the input has not ended.
      {"a byte that is not UTF-8, then Down", "\xff\x1b[B", "00 50"},
      {"a character cut short, then Up", "\xc3\x1b[A", "00 48"},
      {"an overlong form", "\xc0\xaf", ""},
      {"a stray continuation byte, then a letter",
       "\x80"
       "b",
       "62"},
      {"a surrogate", "\xed\xa0\x80", ""},
      // No flow control: Ctrl-S and Ctrl-Q are keys, not a frozen screen.
      {"Ctrl-S", "\x13", "13"},
      {"Ctrl-Q", "\x11", "11"},
  };
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string expected;
    if (*c.shown == '\0') {
      // A dropped key counts nothing; the marker after it is key count + 1.
      p.send(c.bytes);
      p.send("z");
      expected = "KEY " + std::to_string(++count) + ": 7A";
    } else {
      p.send(c.bytes);
      expected = "KEY " + std::to_string(++count) + ": " + c.shown;
    }
    EXPECT_TRUE(p.wait_until_now([&](const PtySession& s) {
      return shows_key(s, expected);
    })) << "expected "
        << expected << "\n"
        << p.screen_dump();
    if (!shows_key(p, expected)) return;
  }
}

TEST_F(ProbeTest, TextInAnyScriptIsDrawnAsItIs) {
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  // Wide characters take two columns, a combining mark stays on its letter.
  EXPECT_EQ(p.row_text(13),
            "王 小明 Zieliński, Łucja Rene\u0301e" + std::string(50, ' '));
  EXPECT_EQ(p.row_attrs(13), std::string(80, '.'));
}

TEST_F(ProbeTest, TextKeysCarryEveryCharacterTyped) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* shown;
  } cases[] = {
      {"a letter of the code page", "\xc3\xa9", "C3 A9"},
      {"a Han character", "\xe7\x8e\x8b", "E7 8E 8B"},
      {"a combining acute", "\xcc\x81", "CC 81"},
      {"an emoji", "\xf0\x9f\x98\x80", "F0 9F 98 80"},
      {"an ASCII letter", "a", "61"},
      {"Left", "\x1b[D", "00 4B"},
  };
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  p.send("u");
  int count = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.send(c.bytes);
    const std::string expected =
        "TEXT " + std::to_string(++count) + ": " + c.shown;
    EXPECT_TRUE(p.wait_until_now([&](const PtySession& s) {
      return s.row_text(10).starts_with(expected + " ");
    })) << p.screen_dump();
  }
  // Esc goes back to the chart module's keys, where Han is no key.
  p.send("\x1b");
  p.send("\xe7\x8e\x8b");
  p.send("z");
  EXPECT_TRUE(p.wait_until_now([&](const PtySession& s) {
    return shows_key(s, "KEY 2: 7A");
  })) << p.screen_dump();
}

TEST_F(ProbeTest, TheTextFieldTakesTypedTextInAnyScript) {
  struct Case {
    const char* what;
    std::string typed;
    std::string field;   // row 15 from column 5
    std::string record;  // row 16 from column 5
    std::string text;    // row 17: the entry's text
  } cases[] = {
      {"Han", "王 小明", "王 小明", "Wang Xiao Ming", "王 小明"},
      {"Polish", "Zieliński, Łucja", "Zieliński, Łucja", "Zielinski, Lucja",
       "Zieliński, Łucja"},
      {"a combining acute typed after its e",
       "Rene\xcc\x81"
       "e",
       "Renée", "Ren\u00E9e", "Renée"},
      {"edited: Left, Backspace and a letter",
       "Mxller\x1b[D\x1b[D\x1b[D"
       "\x1b[D\x7f\xc3\xbc",
       "Müller", "Müller", "Müller"},
  };
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    p.send("t");
    p.send(c.typed);
    EXPECT_TRUE(p.wait_until([&](const PtySession& s) {
      return s.row_text(15).substr(4).starts_with(c.field + " ") &&
             s.row_text(16).substr(4).starts_with(c.record + " ");
    })) << p.screen_dump();
    EXPECT_TRUE(p.cursor_visible());
    EXPECT_EQ(p.cursor_row(), 15);
    p.send("\r");
    EXPECT_TRUE(p.wait_until([&](const PtySession& s) {
      return s.row_text(17).starts_with(c.text + " ");
    })) << p.screen_dump();
  }
}

TEST_F(ProbeTest, CursorBellAndDate) {
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  p.send("c");
  ASSERT_TRUE(p.wait_until([](const PtySession& s) {
    return s.cursor_visible();
  })) << p.screen_dump();
  EXPECT_EQ(p.cursor_row(), 12);
  EXPECT_EQ(p.cursor_column(), 5);
  p.send("h");
  EXPECT_TRUE(
      p.wait_until([](const PtySession& s) { return !s.cursor_visible(); }));
  p.send("b");
  EXPECT_TRUE(p.wait_until([](const PtySession& s) { return s.bells() == 1; }));
  p.send("d");
  ASSERT_TRUE(p.wait_until([](const PtySession& s) {
    return s.row_text(11) != std::string(80, ' ');
  }));
  EXPECT_TRUE(std::regex_match(
      p.row_text(11), std::regex("[01][0-9]-[0-3][0-9]-[0-9]{4} {70}")))
      << p.row_text(11);
}

// screen and tmux describe "very visible" as a mode that does not undo the
// hidden cursor, so showing the cursor must not rest on it alone.
TEST_F(ProbeTest, TheCursorShowsAndHidesAgainOnEveryTerminalType) {
  for (const char* term :
       {"xterm-256color", "screen", "tmux-256color", "vt220", "linux"}) {
    SCOPED_TRACE(term);
    PtyOptions o = probe();
    o.term = term;
    PtySession p(o);
    ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
    EXPECT_FALSE(p.cursor_visible());
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      p.send("c");
      EXPECT_TRUE(p.wait_until([](const PtySession& s) {
        return s.cursor_visible() && s.cursor_row() == 12 &&
               s.cursor_column() == 5;
      })) << p.screen_dump();
      p.send("h");
      EXPECT_TRUE(p.wait_until(
          [](const PtySession& s) { return !s.cursor_visible(); }));
    }
    p.send("q");
    int status = p.wait_exit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_TRUE(p.cursor_visible());
  }
}

TEST_F(ProbeTest, TooSmallTerminalHoldsKeysUntilItIsLargeEnough) {
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  p.resize(20, 60);
  ASSERT_TRUE(p.wait_for_text(11, "Need an 80x25 terminal; this one is 60x20."))
      << p.screen_dump();
  EXPECT_EQ(p.row_text(1), std::string(60, ' '));
  p.send("a");
  p.send("b");
  // The message stays and nothing is delivered while the terminal is small.
  p.settle();
  EXPECT_NE(p.row_text(11).find("Need an 80x25"), std::string::npos);
  EXPECT_EQ(p.bells(), 0);

  p.resize(30, 100);
  ASSERT_TRUE(p.wait_until([](const PtySession& s) {
    return ready(s) && shows_key(s, "KEY 2: 62");
  })) << p.screen_dump();
  // The held keys came in order, the bell of "b" with them, at the top left.
  EXPECT_EQ(p.bells(), 1);
  EXPECT_EQ(p.row_text(1), "PROBE" + std::string(95, ' '));
  for (int row = 26; row <= 30; ++row) {
    EXPECT_EQ(p.row_text(row), std::string(100, ' ')) << "row " << row;
  }
  EXPECT_EQ(p.row_text(2).substr(p.row_text(2).size() - 20),
            std::string(20, ' '));
}

TEST_F(ProbeTest, StartsOnATooSmallTerminalAndDrawsOnceEnlarged) {
  PtySession p(probe(24, 80));
  ASSERT_TRUE(p.wait_for_text(13, "Need an 80x25 terminal; this one is 80x24."))
      << p.screen_dump();
  p.resize(25, 80);
  EXPECT_TRUE(p.wait_until(ready)) << p.screen_dump();
}

TEST_F(ProbeTest, EndingRestoresTheTerminal) {
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  EXPECT_FALSE(p.cooked());
  EXPECT_FALSE(p.modes_as_started());
  p.send("q");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_FALSE(p.alt_screen());
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_TRUE(p.cooked());
  EXPECT_TRUE(p.modes_as_started());
}

TEST_F(ProbeTest, SignalsRestoreTheTerminalAndEndTheProgram) {
  struct Case {
    const char* what;
    int signal_number;
    const char* typed;  // sent as a key instead of by kill(), or null
  } cases[] = {
    {"Ctrl-C", SIGINT, "\x03"},
    {"SIGINT", SIGINT, nullptr},
    {"SIGTERM", SIGTERM, nullptr},
    {"SIGHUP", SIGHUP, nullptr},
    {"Ctrl-backslash", SIGQUIT, "\x1c"},
    {"SIGUSR1", SIGUSR1, nullptr},
    {"SIGUSR2", SIGUSR2, nullptr},
    {"SIGALRM", SIGALRM, nullptr},
    {"SIGPIPE", SIGPIPE, nullptr},
    {"SIGVTALRM", SIGVTALRM, nullptr},
    {"SIGPROF", SIGPROF, nullptr},
    {"SIGXCPU", SIGXCPU, nullptr},
    {"SIGIO", SIGIO, nullptr},
    {"SIGPWR", SIGPWR, nullptr},
    {"a real-time signal", SIGRTMIN + 3, nullptr},
#if !defined(__SANITIZE_ADDRESS__)
    // Crashes too, where no sanitizer reports them.
    {"SIGSEGV", SIGSEGV, nullptr},
    {"SIGABRT", SIGABRT, nullptr},
    {"SIGBUS", SIGBUS, nullptr},
    {"SIGFPE", SIGFPE, nullptr},
    {"SIGILL", SIGILL, nullptr},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PtySession p(probe());
    ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
    if (c.typed != nullptr) {
      p.send(c.typed);
    } else {
      kill(p.pid(), c.signal_number);
    }
    int status = p.wait_exit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signal_number);
    EXPECT_FALSE(p.alt_screen()) << p.screen_dump();
    EXPECT_TRUE(p.cursor_visible());
    EXPECT_TRUE(p.cooked());
    EXPECT_TRUE(p.modes_as_started());
  }
}

TEST_F(ProbeTest, AMissingProgramToStartIsOneLineWithTheTerminalRestored) {
  PtySession p(probe());
  ASSERT_TRUE(p.wait_until(ready)) << p.screen_dump();
  p.send("x");
  int status = p.wait_exit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_FALSE(p.alt_screen());
  EXPECT_TRUE(p.cursor_visible());
  EXPECT_TRUE(p.cooked());
  EXPECT_TRUE(p.modes_as_started());
  std::string dump = p.screen_dump();
  EXPECT_NE(dump.find("terminal_probe: LNACLE: No such file or directory"),
            std::string::npos)
      << dump;
}

}  // namespace
}  // namespace lin
