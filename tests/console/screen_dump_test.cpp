// The screen dump: the exact text tests and tools read.
#include "console/screen_dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "console/screen.h"
#include "tests/support/screen_text.h"

namespace {

using console::Cell;
using console::Screen;
using console::screenDump;
using kt::test::blanks;

// getline drops the LF and does not tell whether the last line had one, so a test that cares must
// look at the dump itself.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The cursor shape 6,7 is set but must not show up in the header, which gives only position,
// visibility and border.
TEST(ScreenDumpTest, HeaderNamesProgramKeysCursorAndBorder) {
  struct Case {
    int row, col;
    bool visible;
    std::string cursor;
  };
  for (const Case& c :
       {Case{1, 1, false, "cursor=1,1 hidden"}, Case{24, 37, true, "cursor=24,37 shown"},
        Case{25, 80, false, "cursor=25,80 hidden"}}) {
    Screen s;
    s.setBorder(12);
    s.setCursor(c.visible, 6, 7);
    s.locate(c.row, c.col);
    EXPECT_EQ(linesOf(screenDump(s, "kt777o", 42))[0],
              "KTSCREEN 1 program=kt777o keys=42 " + c.cursor + " border=12");
  }
}

// The screen keeps a pending wrap as column 81, which is no real column, so the dump gives 80. The
// ASSERT makes sure that state was reached.
TEST(ScreenDumpTest, PendingWrapShowsTheCursorInColumn80) {
  Screen s;
  s.locate(7, 75);
  s.writeFormatted("ABCDEF", false);  // the F lands in column 80, the wrap is pending
  ASSERT_EQ(s.col(), 81);
  EXPECT_EQ(linesOf(screenDump(s, "ktmain", 0))[0],
            "KTSCREEN 1 program=ktmain keys=0 cursor=7,80 hidden border=0");
}

TEST(ScreenDumpTest, RowsAreGlyphsThenHexAttributesEveryLineEndingInLF) {
  Screen s;
  s.setCell(1, 1, Cell{201, 0x1e});
  s.setCell(1, 2, Cell{0, 0x9f});    // code 0: a blank
  s.setCell(1, 3, Cell{255, 0x4c});  // non-breaking blank: a blank
  s.setCell(1, 4, Cell{24, 0x07});
  s.setCell(25, 80, Cell{219, 0xab});
  const std::string dump = screenDump(s, "existing", 3);
  ASSERT_EQ(dump.back(), '\n');
  const auto lines = linesOf(dump);
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[1], "╔  ↑" + blanks(76));
  EXPECT_EQ(lines[25], blanks(79) + "█");
  // Four cells set give eight digits; the other 76 keep the default 07, which fills the 160.
  EXPECT_EQ(
      lines[26], "1e9f4c07" + [] {
        std::string s;
        for (int i = 0; i < 76; ++i) s += "07";
        return s;
      }());
  // Two digits a cell put column 79 at offset 156, so this reads the last two cells.
  EXPECT_EQ(lines[50].substr(156), "07ab");
  // Only attribute lines have a fixed byte length; a glyph can take several bytes in UTF-8.
  for (int i = 26; i <= 50; ++i) EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), 160u);
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 51);
}

// Every code the programs write, in the dump's glyphs, with attributes of blinking foregrounds
// and backgrounds 8-15.
TEST(ScreenDumpTest, GlyphsAndAttributesOfEveryCodeTheProgramsWrite) {
  struct Glyph {
    int code;
    const char* utf8;
  };
  const Glyph table[] = {{24, "↑"},  {26, "→"},  {179, "│"}, {185, "╣"}, {186, "║"},
                         {187, "╗"}, {188, "╝"}, {191, "┐"}, {192, "└"}, {193, "┴"},
                         {194, "┬"}, {196, "─"}, {197, "┼"}, {200, "╚"}, {201, "╔"},
                         {202, "╩"}, {203, "╦"}, {204, "╠"}, {205, "═"}, {206, "╬"},
                         {217, "┘"}, {218, "┌"}, {219, "█"}, {255, " "},  {0, " "}};
  Screen s;
  std::string row1;
  int col = 1;
  for (const auto& g : table) {
    s.setCell(1, col++, Cell{static_cast<std::uint8_t>(g.code), 0x07});
    row1 += g.utf8;
  }
  // Counts the table's 25 entries, not row1.size(), which is in bytes. A new entry must change the
  // 25 too.
  row1 += std::string(80 - 25, ' ');
  std::string row2, row3;
  for (int code = 32; code <= 126; ++code) {
    // Codes 32-111 fill the 80 columns of row 2; 112-126 take columns 1-15 of row 3.
    int r = code < 112 ? 2 : 3;
    int c = code < 112 ? code - 31 : code - 111;
    s.setCell(r, c, Cell{static_cast<std::uint8_t>(code), 0x07});
    (r == 2 ? row2 : row3) += static_cast<char>(code);
  }
  row3 += std::string(80 - row3.size(), ' ');
  // Colour 31 on 0 (blinking bright white), 14 on 12 (background 12 shows as 4), 27 on 1.
  s.setColor(31, 0);
  s.locate(4, 1);
  s.writeFormatted("a", false);
  s.setColor(14, 12);
  s.writeFormatted("b", false);
  s.setColor(27, 1);
  s.writeFormatted("c", false);
  s.setBorder(12);
  s.setCursor(true, 6, 0);
  // Comes after the writes, since each of them moves the cursor the header reports.
  s.locate(13, 44);
  std::string dump = screenDump(s, "ktmain", 1234567);
  std::vector<std::string> lines;
  // Split by hand, unlike linesOf, so that a last line without its LF fails.
  for (std::size_t at = 0; at < dump.size();) {
    auto nl = dump.find('\n', at);
    ASSERT_NE(nl, std::string::npos);
    lines.push_back(dump.substr(at, nl - at));
    at = nl + 1;
  }
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "KTSCREEN 1 program=ktmain keys=1234567 cursor=13,44 shown border=12");
  EXPECT_EQ(lines[1], row1);
  EXPECT_EQ(lines[2], row2);
  EXPECT_EQ(lines[3], row3);
  // Row 4 is at 25 + 4. For "c", 27 is blinking 11: 80 for the blink, 10 for background 1 and b
  // make 9b. Column 4 was never written and stays 07.
  EXPECT_EQ(lines[29].substr(0, 8), "8f4e9b07");
  EXPECT_EQ(dump.find('\r'), std::string::npos);
}

}  // namespace
