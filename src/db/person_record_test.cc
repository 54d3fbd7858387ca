/*
 * Pins down how records are decoded and encoded, without touching any file. Numeric parsing is
 * tested on bare strings first, then whole records are checked against literals, short images and
 * the encoder's own output. Literals written by hand matter because a wrong entry in the field
 * table would affect reader and writer alike, and a round trip alone would not reveal it.
 */
#include "db/person_record.h"

#include <gtest/gtest.h>

#include <string>

#include "support/person_records.h"

namespace lin {

namespace {

TEST(PersonRecordTest, NumbersReadByTheirValue) {
  struct Case {
    const char* what;
    std::string text;
    double value;
    long rounded;
  };
  // Text after the number is ignored, but text before it gives 0: "12 " is 12 while "a12" is 0.
  // The rounded column differs from the value only where a fraction is dropped or the limit of
  // 1000000000 applies.
  const Case cases[] = {
      {"plain", "7", 7, 7},
      {"leading blanks", "  7", 7, 7},
      {"leading zeros", "007", 7, 7},
      {"trailing blank", "12 ", 12, 12},
      {"blanks only", "   ", 0, 0},
      {"empty", "", 0, 0},
      {"zero bytes", std::string(3, '\0'), 0, 0},
      {"letters", "abc", 0, 0},
      {"digits after letters", "a12", 0, 0},
      {"negative", "-12", -12, -12},
      {"plus sign", "+5", 5, 5},
      {"half rounds up", "2.5", 2.5, 3},
      {"negative half rounds away from zero", "-2.5", -2.5, -3},
      {"below half", "1.49", 1.49, 1},
      {"fraction only", ".5", 0.5, 1},
      {"huge", std::string(40, '9'), 0, 1000000000L},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Parsing stops taking in digits at 1e15, so forty nines have no exact value worth comparing;
    // the 0 in that row is a filler and only the clamped result is checked. Building a std::string
    // makes this a comparison of text, not of pointers.
    if (c.what != std::string("huge")) {
      EXPECT_DOUBLE_EQ(numeric_value(c.text), c.value);
    }
    EXPECT_EQ(rounded_value(c.text), c.rounded);
  }
}

// The layout written out byte by byte, independently of the field table
// that every reader, writer and test builder goes through.
TEST(PersonRecordTest, FieldsComeFromTheirPositions) {
  // Numbers are padded with blanks here, as the test builder writes them; encode_person_record
  // pads with zeros, and both forms must read the same.
  const std::string literal =
      "123"
      "2"
      " 45"
      "  6"
      "789"
      "3"
      "   "
      "1234"
      "  56"
      "   7"
      "01JAN1900"
      "02FEB1870"
      "  MAR1950"
      "LONGNAME, ABCDEFGHIJKLMNOP";
  // A miscounted literal would shift the fields after the mistake, so the test stops here instead
  // of reporting a string of misleading mismatches.
  ASSERT_EQ(literal.size(), 82u);
  PersonRecord r{literal};
  EXPECT_EQ(r.number(PersonField::record_number), 123);
  EXPECT_EQ(r.sex(), '2');
  EXPECT_EQ(r.number(PersonField::father_number), 45);
  EXPECT_EQ(r.number(PersonField::mother_number), 6);
  EXPECT_EQ(r.number(PersonField::spouse_number), 789);
  EXPECT_TRUE(r.is_further_marriage());
  EXPECT_EQ(r.field(PersonField::unused), "   ");
  EXPECT_EQ(r.number(PersonField::marriage_place_record), 1234);
  EXPECT_EQ(r.number(PersonField::birth_place_record), 56);
  EXPECT_EQ(r.number(PersonField::death_place_record), 7);
  EXPECT_EQ(r.field(PersonField::marriage_date), "01JAN1900");
  EXPECT_EQ(r.field(PersonField::birth_date), "02FEB1870");
  EXPECT_EQ(r.field(PersonField::death_date), "  MAR1950");
  EXPECT_EQ(r.field(PersonField::name), "LONGNAME, ABCDEFGHIJKLMNOP");
  // The test builder writes the same bytes through the table.
  EXPECT_EQ(make_person_record({.number = 123,
                                .sex = '2',
                                .father = 45,
                                .mother = 6,
                                .spouse = 789,
                                .marriage_sequence = '3',
                                .marriage_place = 1234,
                                .birth_place = 56,
                                .death_place = 7,
                                .marriage_date = "01JAN1900",
                                .birth_date = "02FEB1870",
                                .death_date = "  MAR1950",
                                .name = "LONGNAME, ABCDEFGHIJKLMNOP"}),
            literal);
  // Nobody's record: numbers and letters 0, dates and name blank.
  EXPECT_EQ(blank_person_record(), std::string(29, '0') + std::string(53, ' '));
}

TEST(PersonRecordTest, MarriageSequenceAboveOneMarksAFurtherRecord) {
  struct Case {
    char sequence;
    bool further;
  };
  // The test is on the character code, not on a digit's value: blank (32) and '0' (48) fall below
  // '1' (49), while 'A' (65) lies above it and counts as a further marriage.
  const Case cases[] = {{'1', false}, {' ', false}, {'0', false}, {'\0', false},
                        {'2', true},  {'9', true},  {'A', true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("sequence ") + c.sequence);
    PersonRecord r{
        make_person_record({.number = 1, .marriage_sequence = c.sequence})};
    EXPECT_EQ(r.is_further_marriage(), c.further);
  }
}

TEST(PersonRecordTest, AShortImageReadsAsZeroFilled) {
  // Three bytes fill the record number exactly and leave every other field beyond the end of the
  // image.
  PersonRecord r{"  5"};
  EXPECT_EQ(r.number(PersonField::record_number), 5);
  EXPECT_EQ(r.field(PersonField::name), std::string(26, '\0'));
  EXPECT_EQ(r.number(PersonField::father_number), 0);
  // Even with no bytes at all, sex() has a character to return, since a field is always built at
  // its full width.
  EXPECT_EQ(PersonRecord{}.sex(), '\0');
}

TEST(PersonRecordTest, EncoderWritesWhatTheLayoutReadsBack) {
  PersonFields f{.number = 12,
                 .sex = '1',
                 .father = 3,
                 .mother = 4,
                 .spouse = 13,
                 .marriage_sequence = '2',
                 .marriage_place = 9,
                 .birth_place = 10,
                 .death_place = 0,
                 .marriage_date = "05MAY1911",
                 .birth_date = "17AUG1885",
                 .death_date = "",
                 .name = "QUILLFEATHER, BARNABY JOSIAH"};
  std::string bytes = encode_person_record(f);
  ASSERT_EQ(bytes.size(), 82u);
  // Numbers zero-padded: number, sex, father, mother, spouse, sequence.
  EXPECT_EQ(bytes.substr(0, 17),
            "012"
            "1"
            "003"
            "004"
            "013"
            "2"
            "   ");
  PersonRecord r{bytes};
  EXPECT_EQ(r.number(PersonField::record_number), 12);
  EXPECT_EQ(r.number(PersonField::spouse_number), 13);
  EXPECT_TRUE(r.is_further_marriage());
  EXPECT_EQ(r.number(PersonField::marriage_place_record), 9);
  EXPECT_EQ(r.number(PersonField::birth_place_record), 10);
  // An empty date is stored as nine blanks, unlike the zero bytes that a short image gives.
  EXPECT_EQ(r.field(PersonField::death_date), std::string(9, ' '));
  // The full name has 28 characters, so the last two are cut to fit 26.
  EXPECT_EQ(r.field(PersonField::name), "QUILLFEATHER, BARNABY JOSI");

  EXPECT_EQ(encode_place_record("Marrowby"), "Marrowby" + std::string(12, ' '));
  // The cut falls after 20 characters wherever that is, here just behind the blank that follows
  // "longer".
  EXPECT_EQ(encode_place_record("A place name longer than twenty"),
            "A place name longer ");
}

}  // namespace

}  // namespace lin
