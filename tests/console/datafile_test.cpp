#include "console/datafile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failure.h"
#include "tests/support/failure_text.h"
#include "tests/support/screen_text.h"

namespace console {
namespace {

using kt::test::blanks;
using kt::test::failureOf;

// ---- writer ----

TEST(DataWriter, ZonesPutItemsAtColumns1_15_29_43) {
  DataWriter w;
  w.number(1.0f).zone().number(33000.0f).zone().number(1234.5).zone().text("SMITH").endLine();
  const std::string expected =
      " 1 " + blanks(11) + " 33000 " + blanks(7) + " 1234.5 " + blanks(6) + "SMITH\r\n";
  EXPECT_EQ(w.bytes(), expected);
  EXPECT_EQ(w.bytes().find("SMITH"), 42u);  // column 43
}

TEST(DataWriter, ZoneGoesToTheNextZoneStartAfterTheColumn) {
  struct Case {
    std::string before;
    std::size_t nextColumn;  // 1-based column of the next item
  } cases[] = {
      {"", 15},                        // a zone at the line start skips the first zone
      {std::string(13, 'x'), 15},      // one blank to the boundary
      {std::string(14, 'x'), 29},      // exactly at a zone start: a whole zone further
      {std::string(20, 'x'), 29},      // past a boundary: the next start after the item
      {std::string(100, 'x'), 113},    // lines never wrap; zones go on past column 80
  };
  for (const Case& c : cases) {
    DataWriter w;
    w.text(c.before).zone().text("Y");
    EXPECT_EQ(w.bytes().find('Y') + 1, c.nextColumn) << "after " << c.before.size() << " characters";
  }
}

TEST(DataWriter, ZoneCountsFromTheStartOfEachLine) {
  DataWriter w;
  w.text("abcdefghij").endLine().text("ab").zone().text("Y");
  EXPECT_EQ(w.bytes(), "abcdefghij\r\nab" + blanks(12) + "Y");
}

TEST(DataWriter, ValueTwoAloneOnALine) {
  DataWriter w;
  w.number(2.0f).endLine();
  EXPECT_EQ(w.bytes(), std::string({32, 50, 32, 13, 10}));
  DataReader r(w.bytes());
  EXPECT_EQ(r.readFloat(), 2.0f);
  EXPECT_TRUE(r.atEnd());
}

TEST(DataWriter, StringsAreWrittenUnchanged) {
  DataWriter w;
  w.text("Smith, John").endLine().text("  x \"q\" ").endLine();
  EXPECT_EQ(w.bytes(), "Smith, John\r\n  x \"q\" \r\n");
}

// ---- save and reload ----

TEST(DataFile, FloatsKeepTheirSevenDigitText) {
  struct Case {
    float value;
    std::string bytes;
    float back;
  } cases[] = {
      {1234.565f, " 1234.565 \r\n", 1234.565f},
      {12345678.0f, " 1.234568E+07 \r\n", 12345680.0f},
      {-3.5f, "-3.5 \r\n", -3.5f},
      {0.5f, " .5 \r\n", 0.5f},
  };
  for (const Case& c : cases) {
    DataWriter w;
    w.number(c.value).endLine();
    EXPECT_EQ(w.bytes(), c.bytes);
    DataReader r(w.bytes());
    EXPECT_EQ(r.readFloat(), c.back) << c.bytes;
    EXPECT_TRUE(r.atEnd());
  }
}

TEST(DataFile, DoubleSurvivesThroughItsText) {
  DataWriter w;
  w.number(123456.785).endLine();
  EXPECT_EQ(w.bytes(), " 123456.785 \r\n");
  DataReader r(w.bytes());
  EXPECT_EQ(r.readDouble(), 123456.785);
}

TEST(DataFile, StringsComeBackAsTheReaderSplitsThem) {
  DataWriter w;
  w.text("Smith, John").endLine().text("   Main St  ").endLine().text("").endLine().text("last").endLine();
  DataReader r(w.bytes());
  EXPECT_EQ(r.readString(), "Smith");
  EXPECT_EQ(r.readString(), "John");
  EXPECT_EQ(r.readString(), "Main St");
  EXPECT_EQ(r.readString(), "");
  EXPECT_EQ(r.readString(), "last");
  EXPECT_TRUE(r.atEnd());
}

// ---- reader ----

TEST(DataReader, EndOfFileAfterTheLastItem) {
  DataReader r(" 42 \r\n");
  EXPECT_FALSE(r.atEnd());
  EXPECT_EQ(r.readDouble(), 42.0);
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(failureOf([&] { r.readDouble(); }), failure::kPastEnd);
  EXPECT_EQ(failureOf([&] { r.readFloat(); }), failure::kPastEnd);
  EXPECT_EQ(failureOf([&] { r.readString(); }), failure::kPastEnd);
}

TEST(DataReader, EmptyFileHasNoItems) {
  DataReader r("");
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(failureOf([&] { r.readString(); }), failure::kPastEnd);
}

// Blanks after the last line end are no item: they give no 0 and no empty text.
TEST(DataReader, BlanksAloneAtTheEndAreNoItem) {
  DataReader r(" 1 \r\n  \t ");
  EXPECT_EQ(r.readFloat(), 1.0f);
  EXPECT_FALSE(r.atEnd());
  EXPECT_EQ(failureOf([&] { r.readFloat(); }), failure::kPastEnd);
}

TEST(DataReader, Code26EndsTheFile) {
  DataReader r(" 1 \r\n\x1a 2 \r\n");
  EXPECT_EQ(r.readFloat(), 1.0f);
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(failureOf([&] { r.readFloat(); }), failure::kPastEnd);

  DataReader unterminated("abc\x1a");
  EXPECT_EQ(unterminated.readString(), "abc");
  EXPECT_TRUE(unterminated.atEnd());
}

TEST(DataReader, SeveralItemsOnALine) {
  DataReader r(" 1 , 2.5,Smith , ,7\r\n 8  9 \r\n");
  EXPECT_EQ(r.readDouble(), 1.0);
  EXPECT_EQ(r.readDouble(), 2.5);
  EXPECT_EQ(r.readString(), "Smith");
  EXPECT_EQ(r.readDouble(), 0.0);  // an empty item
  EXPECT_EQ(r.readFloat(), 7.0f);
  EXPECT_EQ(r.readFloat(), 8.0f);  // a number item ends at a blank
  EXPECT_EQ(r.readFloat(), 9.0f);
  EXPECT_TRUE(r.atEnd());
}

TEST(DataReader, QuotedString) {
  DataReader r("  \"Smith, Inc. \" , 5\r\n\"open to the end, \r\n x");
  EXPECT_EQ(r.readString(), "Smith, Inc. ");
  EXPECT_EQ(r.readDouble(), 5.0);
  EXPECT_EQ(r.readString(), "open to the end, \r\n x");
  EXPECT_TRUE(r.atEnd());
}

TEST(DataReader, TextAfterAClosingQuoteIsTheNextItem) {
  DataReader r("\"ab\"cd\r\n");
  EXPECT_EQ(r.readString(), "ab");
  EXPECT_EQ(r.readString(), "cd");
  EXPECT_TRUE(r.atEnd());
}

TEST(DataReader, NumbersAreReadLeniently) {
  struct Case {
    std::string item;
    double value;
  } cases[] = {
      {"12abc", 12.0}, {"abc", 0.0},     {"", 0.0},        {"-.5", -0.5},
      {"1.5D+02", 150.0}, {"1.5e-1", 0.15}, {"+3", 3.0},
  };
  for (const Case& c : cases) {
    DataReader r(c.item + "\r\n");
    EXPECT_EQ(r.readDouble(), c.value) << c.item;
    EXPECT_TRUE(r.atEnd()) << c.item;
  }
}

// The text lies just above the midpoint of two floats; through double it would land on the
// midpoint and round down to even.
TEST(DataReader, FloatIsRoundedStraightFromTheText) {
  DataReader r("1.0000000596046447753906251\r\n");
  EXPECT_EQ(r.readFloat(), 1.00000011920928955078125f);
}

// Files saved by a Unix editor end lines with LF alone; tabs count as blanks.
TEST(DataReader, LoneLineFeedAndTabs) {
  DataReader r("1\n\t7\t,\tx y\t\n\nlast");
  EXPECT_EQ(r.readFloat(), 1.0f);
  EXPECT_EQ(r.readFloat(), 7.0f);
  EXPECT_EQ(r.readString(), "x y");
  EXPECT_EQ(r.readString(), "");
  EXPECT_EQ(r.readString(), "last");
  EXPECT_TRUE(r.atEnd());
}

TEST(DataReader, LoneCarriageReturnEndsALine) {
  DataReader r("a\rb\r\n");
  EXPECT_EQ(r.readString(), "a");
  EXPECT_EQ(r.readString(), "b");
  EXPECT_TRUE(r.atEnd());
}

}  // namespace
}  // namespace console
