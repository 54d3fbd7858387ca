#include "gedcom/gedcom_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lin {
namespace {

// A text read in steps, with the first step ending on the line that opens
// an event: the rest of that event is read after the reader has made room
// for the rest of the file (once its measure is read of a text four times
// as long), which moves the lists the event belongs to.
TEST(ParseGedcom, KeepsAnEventOpenAcrossTheStepWhereRoomIsMade) {
  struct Case {
    const char* what;
    const char* opening;  // the record up to and with the event's tag
    const char* rest;     // the event's own lines
  };
  const Case cases[] = {
      {"a birth", "0 @I1@ INDI\n1 NAME Ann /Ash/\n1 BIRT\n",
       "2 DATE 3 MAR 1901\n2 PLAC Leeds\n"},
      {"a death", "0 @I1@ INDI\n1 NAME Ann /Ash/\n1 DEAT\n",
       "2 DATE 3 MAR 1901\n2 PLAC Leeds\n"},
      {"a christening", "0 @I1@ INDI\n1 NAME Ann /Ash/\n1 CHR\n",
       "2 DATE 3 MAR 1901\n2 PLAC Leeds\n"},
      {"a marriage", "0 @F1@ FAM\n1 HUSB @I2@\n1 MARR\n",
       "2 DATE 3 MAR 1901\n2 PLAC Leeds\n"},
  };
  // Individuals before and after, so that every list has room to move.
  auto filler = [](const std::string& prefix, std::size_t bytes) {
    std::string text;
    for (int k = 0; text.size() < bytes; ++k) {
      const std::string n = std::to_string(k);
      text += "0 @" + prefix + n + "@ INDI\n1 NAME Kit" + n +
              " /Filler/\n1 BIRT\n2 DATE 1850\n1 FAMS @" + prefix + "F" + n +
              "@\n0 @" + prefix + "F" + n + "@ FAM\n1 HUSB @" + prefix + n +
              "@\n1 MARR\n2 DATE 1870\n";
    }
    return text;
  };
  const std::size_t measure = 4096;
  const std::string before = "0 HEAD\n" + filler("A", measure);
  const std::string after = filler("B", 4 * measure) + "0 TRLR\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string text = before + c.opening + c.rest + after;
    GedcomParse parse(text);
    parse.measure_from = measure;
    std::string error;
    // A step ends once it has read past its bytes; the reader has then
    // also read one line ahead, the first of the event's own.
    const std::size_t first_step = before.size() + std::strlen(c.opening) + 1;
    ASSERT_EQ(parse_gedcom_some(parse, first_step, error), ParseStatus::kMore);
    ParseStatus status;
    while ((status = parse_gedcom_some(parse, measure, error)) ==
           ParseStatus::kMore) {
    }
    ASSERT_EQ(status, ParseStatus::kDone) << error;
    const GedcomModel& m = parse.model;
    const GedcomEvent* event = nullptr;
    for (const GedcomIndividual& p : m.individuals) {
      if (p.xref != "@I1@") continue;
      const std::string what = c.what;
      event = what == "a birth"   ? &p.birth
              : what == "a death" ? &p.death
                                  : &stand_ins_of(m, p).christening;
    }
    for (const GedcomFamily& f : m.families) {
      if (f.xref == "@F1@") event = &f.marriage;
    }
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->date, "3 MAR 1901");
    EXPECT_EQ(event->place, "Leeds");
  }
}

}  // namespace
}  // namespace lin
