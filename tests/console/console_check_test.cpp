// The console layer seen from outside: pictures and number text on values of our own choosing
// (worked out by hand from the rules), and the line editor at the bottom rows and column 80.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/picture.h"
#include "console/screen.h"
#include "tests/support/harness.h"

using kt::test::Harness;
namespace key = console::key;

namespace {

// The span only points into the list, which lives until the call that was given it is over.
std::string picture(std::string_view pic, std::initializer_list<console::PictureItem> items) {
  return console::formatPicture(pic, std::span<const console::PictureItem>(items.begin(),
                                                                             items.size()));
}

struct PictureRow {
  const char* picture;
  // Holds a float or a double just as the row writes it, and the type matters: 1.005 is expected
  // as 1.01, but 1.005f, held a little further below, as 1.00.
  console::PictureItem item;
  const char* want;
};

// The limit between plain digits and the exponential form shows in "##.##", five characters wide:
// 123456.70 needs nine, four too many, and keeps its digits, while 1234567.00 needs ten, five too
// many, and changes form. Commas count towards the width, so 12,345,678 is five too wide for
// "#,###".
TEST(PictureCheck, OneNumberInOneField) {
  const PictureRow rows[] = {
      // Halves go away from zero on the 16-digit expansion; a 32-bit value is its own value.
      {"##.##", 0.125, " 0.13"},
      {"##.##", 0.125f, " 0.13"},
      {"##.##", -0.125, "-0.13"},
      {"##.##", 1.005, " 1.01"},  // 1.00499999999999989... is 1.005000000000000 in 16 digits
      {"##.##", 1.005f, " 1.00"},
      {"#.#", 0.25, "0.3"},
      {"###", 2.5, "  3"},
      {"###", -2.5, " -3"},
      {"##.##", 0.12499999999999999, " 0.13"},
      // Negatives that round to zero keep their sign; the 0 needs a position of its own.
      {"##.##", -0.005, "-0.01"},
      {"##.##", -0.0049, "-0.00"},
      {"#.##", -0.0049, "-.00"},
      {"###", -0.4, " -0"},
      {"#", -0.4, "-"},
      {"##.#", -0.04f, "-0.0"},
      {"#.#", -0.25, "-.3"},
      {"#.##", -0.5, "-.50"},
      {"#.##", 0.5, "0.50"},
      // Fields that start with the point.
      {".##", 0.5, ".50"},
      {".##", -0.5, "%-.50"},
      {".##", 0.999, "%1.00"},
      {".###", 0.1f, ".100"},
      {"$.##", 0.07, "$.07"},
      {".##", 1234.5, "%1234.50"},
      {".##", 123456.0, "% .12D+06"},
      // 32-bit values: the cents they hold, not the ones typed.
      {"#,###,###.##", 1234567.89f, "1,234,567.88"},  // 1234567.875
      {"#,###,###.##", 16777217.0f, "%16,777,216.00"},
      {"##,###.##", 1234.565f, " 1,234.56"},
      {"##,###.##", 99999.995f, "99,999.99"},  // 99999.9921875
      {"###,###,###,###.##", 4294967296.0, "  4,294,967,296.00"},
      {"###,###,###,###.##", 4294967296.0f, "  4,294,967,296.00"},
      // Too big by 1 to 4 characters: "%" and the digits, no blanks.
      {"##.##", 123.4, "%123.40"},
      {"##.##", -123.4, "%-123.40"},
      {"##.##", 12345.6, "%12345.60"},
      {"##.##", 123456.7, "%123456.70"},
      {"#,###.##", -999.995, "%-1,000.00"},
      {"#,###.##", 9999.995, "%10,000.00"},
      {"###,###", 999999.5, "%1,000,000"},
      {"#,###,###", -999999.5, "%-1,000,000"},
      // 5 or more: the exponential form in the field, E for 32-bit, D for 64-bit.
      {"#,###", 12345678.0, "% 1235D+04"},
      {"#,###", -1234567.0, "%-1235D+03"},
      {"##.##", 1234567.0, "% 1.23D+06"},
      {"##.##", 1234567.0f, "% 1.23E+06"},
      {"##.##", -1234567.0, "%-1.23D+06"},
      {"#,###.##", 1234567890.0, "% 1234.57D+06"},
      {"###", 99999999.9, "% 10D+07"},  // the rounding carries into the exponent
      {"##,###.##", -123456789.0f, "%-12345.68E+04"},
      {"####.#", 1e22, "% 100.0D+20"},
      {"##.##", 3.4e38f, "% 3.40E+38"},
      // Thousands separators, and commas that are literal.
      {",###.##", 1234.5, ",%1234.50"},
      {"##,#.#", 1234.56, "%1,234.6"},
      {"#,##,#", 1234567.0, "%1,234,567"},
      {"###,", 1234.0, "%1,234"},
      {"#,###.##", 9999.994, "9,999.99"},
      {"###.", 7.6, "  8."},
  };
  for (const auto& r : rows) {
    const auto& v = r.item.value();
    // The "f" marks a 32-bit value in the failure message. The number there has six decimals, so
    // 0.12499999999999999 appears as 0.125000; go by the row's picture to find it.
    std::string shown = std::holds_alternative<float>(v)
                            ? std::to_string(std::get<float>(v)) + "f"
                            : std::to_string(std::get<double>(v));
    EXPECT_EQ(console::formatPicture(r.picture, std::span(&r.item, 1)), r.want)
        << r.picture << " with " << shown;
  }
}

TEST(PictureCheck, StringFieldsAndTheRestartedPicture) {
  // Each pair of backslashes is a field two wide: "1" is padded, "333" is cut to "33". The fourth
  // item starts the picture again, and output stops at the next field that has no item, after the
  // "/" before it.
  EXPECT_EQ(picture("\\\\/\\\\/\\\\ z", {"1", "22", "333", ""}), "1 /22/33 z  /");
  EXPECT_EQ(picture("A ## B", {1.0, 2.0, 3.0}), "A  1 BA  2 BA  3 B");
  // The third number restarts the picture, and the text up to the second field is still written,
  // so the result ends in " M" and not in " N".
  EXPECT_EQ(picture("L# M# N", {1.0, 2.0, 3.0}), "L1 M2 NL3 M");
  // The two backslashes and the four blanks between them make a field of six, to which
  // "abcdefghij" is cut and "ab" is padded.
  EXPECT_EQ(picture("\\    \\|", {"abcdefghij", "ab"}), "abcdef|ab    |");
  EXPECT_EQ(picture("##.##", {1.5f, 2.5, -0.001f}), " 1.50 2.50-0.00");
  EXPECT_EQ(picture(" ##, ##;", {12.0, 345.0, 6.0}), "  12 %345;   6 ");  // "##," is one field
  EXPECT_EQ(picture("[\\\\]", {"x", "yz", ""}), "[x ][yz][  ]");
  // The restart ends at the string field, which has no item left and so adds no blanks.
  EXPECT_EQ(picture("##\\\\", {5.0, "ab", 6.0}), " 5ab 6");
}

struct TextRow {
  console::PictureItem item;
  const char* want;
};

// A small number stays plain while its digits fit in seven decimal places, or sixteen for a
// double. 1e-7f just fits, 1.5e-7f would need eight and takes an exponent; 1e-16 and 1.5e-16 part
// in the same way. The exponent letter is E for a float and D for a double, and a positive number
// starts with a blank where the minus would stand.
TEST(NumberTextCheck, SevenAndSixteenDigits) {
  const TextRow rows[] = {
      {0.3f, " .3"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {0.01234567f, " 1.234567E-02"},
      {0.1234567f, " .1234567"},
      {1e6f, " 1000000"},
      {9999999.0f, " 9999999"},
      {99999995.0f, " 9.999999E+07"},  // held as 99999992
      {16777217.0f, " 1.677722E+07"},
      {-0.0001f, "-.0001"},
      {65536.5f, " 65536.5"},
      {3.4028235e38f, " 3.402823E+38"},
      {1.17549435e-38f, " 1.175494E-38"},
      {123456.7f, " 123456.7"},
      {0.5e-6f, " .0000005"},  // 4.99999998...E-07 rounds up to one digit
      {1234567.5f, " 1234568"},
      {0.1 + 0.2, " .3"},
      {2.0 / 3.0, " .6666666666666666"},
      {1e100, " 1D+100"},
      {-1e-100, "-1D-100"},
      {9999999999999999.0, " 1D+16"},
      {999999999999999.9, " 999999999999999.9"},
      {1.5e-16, " 1.5D-16"},
      {1e-16, " .0000000000000001"},
      {1e-17, " 1D-17"},
      {123456.785, " 123456.785"},
      {-0.0000001, "-.0000001"},
      {5e-324, " 4.940656458412465D-324"},
      {100.0, " 100"},
  };
  for (const auto& r : rows) {
    const auto& v = r.item.value();
    // The held type picks the overload; turning a float into a double first would put it under the
    // sixteen-digit rules.
    if (std::holds_alternative<float>(v))
      EXPECT_EQ(console::numberText(std::get<float>(v)), r.want) << std::get<float>(v) << "f";
    else
      EXPECT_EQ(console::numberText(std::get<double>(v)), r.want) << std::get<double>(v);
  }
}

// Blanks are skipped even inside a number, so "7 7e 1" reads as 77e1, which is 770. Reading stops
// at the first character that cannot go on with the number: "1,500" gives 1 and "1.5e3.5" gives
// 1500. Text that does not start with a number gives 0, and an exponent without digits counts for
// nothing.
TEST(NumberTextCheck, TextToNumberTakesTheLeadingNumber) {
  struct Row {
    const char* text;
    double want;
  };
  for (const Row& r : {Row{" - 3.5", -3.5}, Row{"-.5e-1x", -0.05}, Row{"--5", 0},
                       Row{"1.2.3", 1.2}, Row{"1,500", 1}, Row{"15OO", 15}, Row{"1D3", 1000},
                       Row{"4 2 . 5", 42.5}, Row{"7 7e 1", 770}, Row{"1.5e3.5", 1500},
                       Row{"e5", 0}, Row{"+.5", 0.5}, Row{"0x10", 0}, Row{"1e", 1}})
    EXPECT_EQ(console::textToNumber(r.text), r.want) << r.text;
}

// Every code the programs write, in the dump's glyphs, with attributes of blinking foregrounds
// and backgrounds 8-15.
TEST(DumpCheck, GlyphsAndAttributesOfEveryCodeTheProgramsWrite) {
  struct Glyph {
    int code;
    const char* utf8;
  };
  const Glyph table[] = {{24, "↑"},  {26, "→"},  {179, "│"}, {185, "╣"}, {186, "║"},
                         {187, "╗"}, {188, "╝"}, {191, "┐"}, {192, "└"}, {193, "┴"},
                         {194, "┬"}, {196, "─"}, {197, "┼"}, {200, "╚"}, {201, "╔"},
                         {202, "╩"}, {203, "╦"}, {204, "╠"}, {205, "═"}, {206, "╬"},
                         {217, "┘"}, {218, "┌"}, {219, "█"}, {255, " "},  {0, " "}};
  console::Screen s;
  std::string row1;
  int col = 1;
  for (const auto& g : table) {
    s.setCell(1, col++, console::Cell{static_cast<std::uint8_t>(g.code), 0x07});
    row1 += g.utf8;
  }
  // The 25 is the number of entries in the table and must change with it. The length of row1
  // cannot be used as it is for row3, because the line glyphs take several bytes each in UTF-8.
  row1 += std::string(80 - 25, ' ');
  std::string row2, row3;
  for (int code = 32; code <= 126; ++code) {
    int r = code < 112 ? 2 : 3;
    // Codes 32 to 111 fill the 80 columns of row 2, and 112 to 126 go to columns 1 to 15 of row 3.
    int c = code < 112 ? code - 31 : code - 111;
    s.setCell(r, c, console::Cell{static_cast<std::uint8_t>(code), 0x07});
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
  s.locate(13, 44);
  std::string dump = console::screenDump(s, "ktmain", 1234567);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < dump.size();) {
    auto nl = dump.find('\n', at);
    // Every line, the last included, must end in a newline; without this stop, nl + 1 would wrap
    // round to 0 and the loop would start over.
    ASSERT_NE(nl, std::string::npos);
    lines.push_back(dump.substr(at, nl - at));
    at = nl + 1;
  }
  // One heading, 25 rows of text and 25 rows of attributes.
  ASSERT_EQ(lines.size(), 51u);
  EXPECT_EQ(lines[0], "KTSCREEN 1 program=ktmain keys=1234567 cursor=13,44 shown border=12");
  EXPECT_EQ(lines[1], row1);
  EXPECT_EQ(lines[2], row2);
  EXPECT_EQ(lines[3], row3);
  EXPECT_EQ(lines[29].substr(0, 8), "8f4e9b07");
  EXPECT_EQ(dump.find('\r'), std::string::npos);
}

// ---- The line editor where the screen runs out -------------------------------------------

std::vector<std::string> results;

// Writes row markers, then runs the entries of one case.
void markRows(console::Console& c) {
  // A marker moves up one row for each scroll, so its row tells how many there were. An entry that
  // reaches column 40 overwrites the marker on its row, which is why the test that fills row 24
  // follows the marker of row 23.
  for (int r = 18; r <= 24; ++r) {
    c.position(r, 40);
    c.writeText("r" + std::to_string(r), false);
  }
}

class EditorCheck : public ::testing::Test {
 protected:
  // The bodies are plain functions that cannot reach the fixture, so they report through the
  // global list, which has to be emptied before each test.
  void SetUp() override { results.clear(); }
  // Where the marker written on row `r` is now (0: scrolled away or overwritten).
  int markerRow(int r) const {
    for (int row = 1; row <= 24; ++row)
      if (h.at(row, 40, 3) == "r" + std::to_string(r)) return row;
    return 0;
  }
  Harness h;
};

void redoOnRow25(console::Console& c) {
  markRows(c);
  c.position(25, 1);
  results.push_back(std::to_string(c.enterDouble("N? ")));
  // Keeps the body waiting, so that the test can look at the screen after the entry is done.
  c.waitKey();
}

TEST_F(EditorCheck, RefusedEntryOnRow25) {
  h.startBody(&redoOnRow25);
  h.type("x\r");
  // Row 25 does not scroll: the refused entry stays there while rows 1 to 24 move up and the
  // cursor goes on in row 24.
  EXPECT_EQ(h.at(25, 1, 5), "N? x ");
  EXPECT_EQ(h.at(23, 1, 16), "Redo from start ");
  EXPECT_EQ(h.at(24, 1, 4), "N?  ");
  EXPECT_EQ(markerRow(24), 22) << "two line ends: the entry's and the message's";
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 4);
  h.type("5\r");
  // Enter after the 5 scrolls once more, taking the message from row 23 to 22 and the marker from
  // 22 to 21.
  EXPECT_EQ(h.at(22, 1, 15), "Redo from start");
  EXPECT_EQ(h.at(23, 1, 5), "N? 5 ");
  EXPECT_EQ(h.at(25, 1, 5), "N? x ");
  EXPECT_EQ(markerRow(24), 21);
  EXPECT_EQ(results, (std::vector<std::string>{"5.000000"}));
}

void promptToColumn80(console::Console& c) {
  markRows(c);
  c.position(25, 71);
  // The prompt is ten characters long and so fills columns 71 to 80 exactly.
  results.push_back(std::to_string(c.enterDouble("Amount?   ")));
  c.position(25, 80);
  results.push_back(std::to_string(c.enterDouble("?")));
  c.waitKey();
}

TEST_F(EditorCheck, PromptEndingInColumn80OfRow25) {
  h.startBody(&promptToColumn80);
  EXPECT_EQ(markerRow(24), 24) << "a pending wrap scrolls nothing yet";
  h.type("7");
  // The first typed character carries out the pending wrap: the rows above scroll by one and the 7
  // lands at the start of row 24.
  EXPECT_EQ(h.at(24, 1, 2), "7 ");
  EXPECT_EQ(markerRow(24), 23);
  h.type("\r");
  EXPECT_EQ(h.at(23, 1, 2), "7 ");
  EXPECT_EQ(h.at(25, 71, 10), "Amount?  ?") << "the next prompt went to 25, 80";
  EXPECT_EQ(markerRow(24), 22);
  // The prompt "?" in column 80 of row 25, then the same once more.
  h.type("1\r");
  EXPECT_EQ(h.at(25, 80, 1), "?");
  EXPECT_EQ(h.at(23, 1, 2), "1 ");
  // Two more scrolls, one for the wrap after the "?" and one for Enter, take the marker from 22 to
  // 20.
  EXPECT_EQ(markerRow(24), 20);
  EXPECT_EQ(results, (std::vector<std::string>{"7.000000", "1.000000"}));
}

void lineAt(console::Console& c, int row, int col) {
  markRows(c);
  c.position(row, col);
  // The brackets make an empty entry or blanks at its ends visible in the result.
  results.push_back("[" + c.lineEntry("") + "]");
  c.waitKey();
}
// The body handed to startBody takes the console alone, so each starting position needs a function
// of its own.
void lineAt24x75(console::Console& c) { lineAt(c, 24, 75); }
void lineAt24x78(console::Console& c) { lineAt(c, 24, 78); }
void lineAt24x79(console::Console& c) { lineAt(c, 24, 79); }
void lineAt24x1(console::Console& c) { lineAt(c, 24, 1); }
void lineAt25x1(console::Console& c) { lineAt(c, 25, 1); }

TEST_F(EditorCheck, TypingToColumn80ThenEnterIsOneLineEnd) {
  h.startBody(&lineAt24x75);
  h.type("123456");
  EXPECT_EQ(h.at(24, 75, 6), "123456");
  EXPECT_EQ(markerRow(23), 23) << "the wrap is only pending";
  // The pending wrap and Enter together scroll once. Were each to count, the digits would stand in
  // row 22 and the marker of row 23 in row 21.
  h.type("\r");
  EXPECT_EQ(h.at(23, 75, 6), "123456");
  EXPECT_EQ(markerRow(23), 22);
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"[123456]"}));
}

TEST_F(EditorCheck, BackspaceWithTheWrapPending) {
  h.startBody(&lineAt24x75);
  // The backspace takes away the 6 in column 80 and the pending wrap with it, so the 7 fills the
  // same column.
  h.type("123456\b");
  EXPECT_EQ(h.at(24, 75, 6), "12345 ");
  h.type("7\r");
  EXPECT_EQ(h.at(23, 75, 6), "123457");
  EXPECT_EQ(markerRow(23), 22);
  EXPECT_EQ(results, (std::vector<std::string>{"[123457]"}));
}

TEST_F(EditorCheck, BackspaceBackAcrossTheWrap) {
  h.startBody(&lineAt24x78);
  h.type("abcde");
  // Columns 78 to 80 hold "abc"; the d wraps, which scrolls that part up to row 23 and puts "de"
  // in row 24.
  EXPECT_EQ(h.at(23, 78, 3), "abc");
  EXPECT_EQ(h.at(24, 1, 3), "de ");
  EXPECT_EQ(markerRow(24), 23);
  // Removes e, d and then c, the last of them across the row's end, so the cursor comes back to
  // column 80 of row 23.
  h.type("\b\b\b");
  EXPECT_EQ(h.at(23, 78, 3), "ab ");
  EXPECT_EQ(h.at(24, 1, 2), "  ");
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 80);
  h.type("XY");
  EXPECT_EQ(h.at(23, 78, 3), "abX");
  EXPECT_EQ(h.at(24, 1, 2), "Y ");
  EXPECT_EQ(markerRow(24), 23) << "the row below was already there";
  h.type("\r");
  EXPECT_EQ(h.at(22, 78, 3), "abX");
  EXPECT_EQ(h.at(23, 1, 2), "Y ");
  EXPECT_EQ(results, (std::vector<std::string>{"[abXY]"}));
}

TEST_F(EditorCheck, EscAcrossTheWrapClearsBothRows) {
  h.startBody(&lineAt24x78);
  h.type("abcde\x1b");
  EXPECT_EQ(h.at(23, 78, 3), "   ");
  EXPECT_EQ(h.at(24, 1, 2), "  ");
  // The entry began in row 24, but the wrap scrolled its start to row 23, and Esc must return to
  // where the start is now.
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 78);
  h.type("q\r");
  EXPECT_EQ(results, (std::vector<std::string>{"[q]"}));
  EXPECT_EQ(h.at(1, 1, 80).size(), 80u);
  // The row of the q is searched for, not fixed: the test asks only that the entry is still
  // visible and that the cursor stands in column 1 somewhere below it.
  int qRow = 0;
  for (int r = 1; r <= 24; ++r)
    if (h.at(r, 78, 1) == "q") qRow = r;
  EXPECT_NE(qRow, 0) << "the entry stays on the screen";
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_GT(h.screen().row(), qRow);
}

TEST_F(EditorCheck, InsertAtHomeAcrossTheWrap) {
  h.startBody(&lineAt24x79);
  h.type("abc" + key::home() + "X");
  // The X at the start pushes b out of column 80 into row 24, in front of the c. That row exists
  // since the c wrapped, so nothing scrolls.
  EXPECT_EQ(h.at(23, 79, 2), "Xa");
  EXPECT_EQ(h.at(24, 1, 3), "bc ");
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 80);
  h.type(key::end() + "d\r");
  EXPECT_EQ(h.at(22, 79, 2), "Xa");
  EXPECT_EQ(h.at(23, 1, 4), "bcd ");
  EXPECT_EQ(results, (std::vector<std::string>{"[Xabcd]"}));
}

TEST_F(EditorCheck, InsertThatPushesAFullRow24OntoANewRow) {
  h.startBody(&lineAt24x1);
  h.type(std::string(80, 'x'));
  EXPECT_EQ(markerRow(23), 23);
  // Eighty characters fill row 24 and leave the wrap pending. The inserted Y pushes the last x
  // past column 80, and only then is a new row needed and the screen scrolled.
  h.type(key::home() + "Y");
  EXPECT_EQ(h.at(23, 1, 80), "Y" + std::string(79, 'x'));
  EXPECT_EQ(h.at(24, 1, 2), "x ");
  EXPECT_EQ(markerRow(23), 22);
  h.type("\r");
  EXPECT_EQ(h.at(22, 1, 80), "Y" + std::string(79, 'x'));
  EXPECT_EQ(h.at(23, 1, 2), "x ");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], "[Y" + std::string(80, 'x') + "]");
}

TEST_F(EditorCheck, LongestLineFromRow24) {
  h.startBody(&lineAt24x1);
  h.type(std::string(300, 'z') + "\r");
  ASSERT_EQ(results.size(), 1u);
  // Of the 300 keys the first 255 are kept. They fill three rows of 80 and 15 columns of a fourth;
  // three wraps and Enter scroll four times, so the start moves from row 24 to row 20.
  EXPECT_EQ(results[0], "[" + std::string(255, 'z') + "]");
  for (int r = 20; r <= 22; ++r) EXPECT_EQ(h.at(r, 1, 80), std::string(80, 'z')) << r;
  EXPECT_EQ(h.at(23, 1, 16), std::string(15, 'z') + " ");
  EXPECT_EQ(h.screen().row(), 24);
}

TEST_F(EditorCheck, EmptyLineOnRow25AndKeysWithNothingToDo) {
  h.startBody(&lineAt25x1);
  // Backspace, left, delete and home meet an empty line, and the later right and delete keys meet
  // its end; none of them may change the text or move the cursor out of it.
  h.type("\b" + key::left() + key::del() + key::home() + "ab" + key::right() + key::right() +
         key::del() + "\r");
  EXPECT_EQ(h.at(25, 1, 3), "ab ");
  EXPECT_EQ(markerRow(24), 23);
  EXPECT_EQ(results, (std::vector<std::string>{"[ab]"}));
}

void strings(console::Console& c) {
  // A refused entry is asked for again inside enterString, so the list grows by accepted entries
  // alone.
  for (;;) results.push_back("[" + c.enterString("S? ") + "]");
}

TEST_F(EditorCheck, StringEntryEdges) {
  h.startBody(&strings);
  // A missing closing quote is accepted, blanks around a quoted text are dropped, a quote that is
  // not first is an ordinary character, and a comma inside quotes belongs to the text.
  for (const char* ok : {"\"abc\r", "  \"\"  \r", "Smith\" Jr\r", "  \"a, b\"\r"}) h.type(ok);
  EXPECT_EQ(results, (std::vector<std::string>{"[abc]", "[]", "[Smith\" Jr]", "[a, b]"}));
  // Refused are text after the closing quote and a comma outside quotes, even one with nothing
  // behind it.
  for (const char* refused : {"\"abc\" x\r", "a,\r", "\"a,b\",\r", "a,b\r"}) h.type(refused);
  EXPECT_EQ(results.size(), 4u);
  // Shows that the prompt still takes a good entry after four refusals in a row.
  h.type("ok\r");
  EXPECT_EQ(results.back(), "[ok]");
}

}  // namespace
