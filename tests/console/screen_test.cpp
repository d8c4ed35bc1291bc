// Where output lands on the 80x25 screen: wrap, line end, scrolling, fit rule, clear, colours.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/screen_text.h"

namespace {

using console::attributeOf;
using console::Cell;
using console::Screen;
using kt::test::blanks;

// Every row r of 1-24 shows its own letter in column 1, so a scroll is easy to see.
Screen letteredScreen() {
  Screen s;
  for (int r = 1; r <= 25; ++r) s.setCell(r, 1, Cell{static_cast<std::uint8_t>('@' + r), 7});
  return s;
}

TEST(ScreenTest, LineEndOnTheBottomRowScrollsTheWindowAndKeepsRow25) {
  Screen s = letteredScreen();
  s.setColor(14, 4);
  s.locate(25, 1);
  s.writePlain("X", true);
  EXPECT_EQ(s.text(25, 1, 1), "X");
  EXPECT_EQ(s.text(1, 1, 1), "B");   // row 1 lost
  EXPECT_EQ(s.text(23, 1, 1), "X");  // was row 24 ('X' is letter 24)
  EXPECT_EQ(s.text(24, 1, 80), blanks(80));
  EXPECT_EQ(s.cell(24, 40).attr, attributeOf(14, 4)) << "blank row in the colour pair";
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenTest, LineEndOnRow24ScrollsAndStaysOnRow24) {
  Screen s = letteredScreen();
  s.locate(24, 5);
  s.lineEnd();
  EXPECT_EQ(s.text(1, 1, 1), "B");
  EXPECT_EQ(s.text(25, 1, 1), "Y");
  EXPECT_EQ(s.row(), 24);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenTest, EightyCharactersFillTheRowAndTheEightyFirstWraps) {
  Screen s;
  s.locate(3, 1);
  s.writePlain(std::string(80, 'a'), true);
  EXPECT_EQ(s.row(), 4) << "exactly one row, no blank row between";
  EXPECT_EQ(s.col(), 1);

  s.locate(5, 1);
  s.writePlain(std::string(80, 'b') + "c", false);
  EXPECT_EQ(s.text(6, 1, 1), "c");
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 2);

  s.locate(8, 1);
  s.writePlain(std::string(80, 'd'), false);
  EXPECT_EQ(s.col(), 81) << "wrap pending after column 80";
  EXPECT_EQ(s.row(), 8);
}

TEST(ScreenTest, FitRuleMovesAPlainItemButNotFormattedOutput) {
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01";  // 28 characters
  Screen plain;
  plain.locate(10, 60);
  plain.writePlain(text, false);
  EXPECT_EQ(plain.text(11, 1, 28), text);
  EXPECT_EQ(plain.text(10, 60, 21), blanks(21));

  Screen formatted;
  formatted.locate(10, 60);
  formatted.writeFormatted(text, false);
  EXPECT_EQ(formatted.text(10, 60, 21), text.substr(0, 21));
  EXPECT_EQ(formatted.text(11, 1, 7), text.substr(21));

  Screen fits;  // an item that fits stays where it is; column 1 never moves it
  fits.locate(10, 53);
  fits.writePlain(text, false);
  EXPECT_EQ(fits.text(10, 53, 28), text);
  fits.locate(12, 1);
  fits.writePlain(std::string(100, 'z'), false);
  EXPECT_EQ(fits.text(12, 1, 1), "z");
}

// At every column: an item that fits the rest of the row (81 - column) stays; a longer one
// starts on the next row, except from column 1.
TEST(ScreenTest, FitRuleAtEveryColumn) {
  for (int col = 1; col <= 80; ++col) {
    const int room = 81 - col;
    for (int len : {1, room, room + 1, 80, 81}) {
      Screen s;
      s.locate(10, col);
      s.writePlain(std::string(static_cast<std::size_t>(len), 'x'), false);
      const bool moves = len > room && col != 1;
      SCOPED_TRACE("column " + std::to_string(col) + ", length " + std::to_string(len));
      EXPECT_EQ(s.text(moves ? 11 : 10, moves ? 1 : col, 1), "x");
      if (moves) {
        EXPECT_EQ(s.text(10, col, room), std::string(static_cast<std::size_t>(room), ' '));
      }
      // The cursor right after the item, counted in cells from the top (a pending wrap in
      // column 81 counts as the first cell of the next row).
      const int start = moves ? 10 * 80 : 9 * 80 + col - 1;
      EXPECT_EQ((s.row() - 1) * 80 + s.col() - 1, start + len) << "cursor";
    }
  }
  // With the wrap pending (column 81) there is no room: even one character takes a line end,
  // and only one.
  Screen s;
  s.locate(10, 1);
  s.writeFormatted(std::string(80, 'a'), false);
  s.writePlain("y", false);
  EXPECT_EQ(s.text(11, 1, 1), "y");
  EXPECT_EQ(s.row(), 11);
  EXPECT_EQ(s.col(), 2);
  s.locate(12, 1);
  s.writeFormatted(std::string(80, 'b'), false);
  s.writePlain("", true);  // an empty item fits anywhere; the line end is its own
  EXPECT_EQ(s.row(), 13);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenTest, ClearBlanksTheWindowInTheColourPairAndKeepsRow25) {
  Screen s;
  s.locate(25, 28);
  s.writePlain("Press any key to continue...", true);
  s.setColor(15, 1);
  s.locate(5, 5);
  s.writePlain("gone", false);
  s.clear();
  EXPECT_EQ(s.text(25, 28, 28), "Press any key to continue...");
  EXPECT_EQ(s.text(5, 5, 4), "    ");
  EXPECT_EQ(s.cell(1, 1).attr, attributeOf(15, 1));
  EXPECT_EQ(s.cell(24, 80).attr, attributeOf(15, 1));
  EXPECT_EQ(s.row(), 1);
  EXPECT_EQ(s.col(), 1);
}

TEST(ScreenTest, AttributeByteOfAColourPair) {
  struct Case {
    int fg, bg;
    std::uint8_t attr;
  };
  for (const Case& c :
       {Case{7, 0, 0x07}, Case{14, 4, 0x4e}, Case{11, 1, 0x1b},
        Case{27, 0, 0x8b},                                         // 16-31: blinking n-16
        Case{30, 4, 0xce}, Case{31, 1, 0x9f}, Case{14, 12, 0x4e},  // 8-15: background n-8
        Case{15, 8, 0x0f}, Case{0, 15, 0x70}}) {
    EXPECT_EQ(attributeOf(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
  }
  Screen s;
  s.setColor(30, 12);
  s.putChar('A');
  EXPECT_EQ(s.cell(1, 1), (Cell{'A', 0xce}));
}

TEST(ScreenTest, SerializedScreenComesBackWhole) {
  Screen s = letteredScreen();
  s.setColor(31, 4);
  s.setBorder(12);
  s.setCursor(true, 6, 0);
  s.locate(13, 44);
  s.writeFormatted(std::string(37, '_'), false);  // ends with the wrap pending
  s.setCell(25, 80, Cell{255, 0xff});
  const std::string bytes = s.serialize();

  Screen back;
  ASSERT_TRUE(back.deserialize(bytes));
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(back.cell(r, c), s.cell(r, c)) << r << "," << c;
  EXPECT_EQ(back.row(), 13);
  EXPECT_EQ(back.col(), 81);
  EXPECT_EQ(back.foreground(), 31);
  EXPECT_EQ(back.background(), 4);
  EXPECT_EQ(back.border(), 12);
  EXPECT_TRUE(back.cursorVisible());
  EXPECT_EQ(back.cursorStart(), 6);
  EXPECT_EQ(back.cursorStop(), 0);

  Screen untouched;
  EXPECT_FALSE(untouched.deserialize(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(untouched.deserialize("KTS2" + bytes.substr(4)));
  EXPECT_EQ(untouched.text(1, 1, 1), " ");
}

}  // namespace
