// The console operations as a program sees them, on the script device.
#include <gtest/gtest.h>

#include "console/keys.h"
#include "tests/support/harness.h"

using kt::test::Harness;
namespace key = console::key;

namespace {

// What the bodies below hand back to the test thread (read only once the program waits).
std::vector<std::string> results;

void entryLoop(console::Console& c, int which) {
  for (;;) {
    switch (which) {
      case 0: results.push_back(std::to_string(c.enterDouble("Amount? "))); break;
      case 1: results.push_back(std::to_string(c.enterFloat("Rate? "))); break;
      case 2: results.push_back("[" + c.enterString("Name? ") + "]"); break;
      default: results.push_back("[" + c.lineEntry("Line? ") + "]"); break;
    }
  }
}
void doubles(console::Console& c) { entryLoop(c, 0); }
void floats(console::Console& c) { entryLoop(c, 1); }
void strings(console::Console& c) { entryLoop(c, 2); }
void lines(console::Console& c) { entryLoop(c, 3); }

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { results.clear(); }
  Harness h;
};

TEST_F(ConsoleTest, NumberEntryAcceptsOneNumberAndRejectsTheRest) {
  h.startBody(&doubles);
  EXPECT_EQ(h.at(1, 1, 9), "Amount?  ");
  h.type("  1500.5  \r");
  h.type("1 500\r");
  h.type("\r");
  h.type("-2.5e2\r");
  h.type("1d3\r");
  ASSERT_EQ(results, (std::vector<std::string>{"1500.500000", "1500.000000", "0.000000",
                                               "-250.000000", "1000.000000"}));
  // Rejections: "Redo from start" on the next row, the prompt again below it.
  h.type("1,500\r");
  EXPECT_EQ(h.at(6, 1, 14), "Amount? 1,500 ");
  EXPECT_EQ(h.at(7, 1, 16), "Redo from start ");
  EXPECT_EQ(h.at(8, 1, 8), "Amount? ");
  EXPECT_EQ(h.screen().row(), 8);
  EXPECT_EQ(h.screen().col(), 9);
  for (const char* bad : {"$1500\r", "15OO\r", "12 abc\r", "1e999\r"}) h.type(bad);
  EXPECT_EQ(results.size(), 5u);
  h.type("7\r");
  EXPECT_EQ(results.back(), "7.000000");
}

TEST_F(ConsoleTest, FloatEntryRejectsBeyondItsRange) {
  h.startBody(&floats);
  h.type("1e39\r");
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(h.at(2, 1, 15), "Redo from start");
  h.type("8.5\r");
  EXPECT_EQ(results, (std::vector<std::string>{"8.500000"}));
}

TEST_F(ConsoleTest, StringEntryTakesQuotesAndRefusesASecondItem) {
  h.startBody(&strings);
  h.type("Smith, Inc.\r");
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(h.at(2, 1, 15), "Redo from start");
  h.type("\"Smith, Inc.\"\r");
  h.type("   Main St   \r");
  h.type("\r");
  EXPECT_EQ(results, (std::vector<std::string>{"[Smith, Inc.]", "[Main St]", "[]"}));
}

TEST_F(ConsoleTest, LineEntryReturnsTheLineWhole) {
  h.startBody(&lines);
  h.type("Smith, Inc.  \r");
  EXPECT_EQ(results, (std::vector<std::string>{"[Smith, Inc.  ]"}));
  EXPECT_EQ(h.at(1, 1, 19), "Line? Smith, Inc.  ");
}

TEST_F(ConsoleTest, EditingKeysInTheLine) {
  h.startBody(&lines);
  // Backspace, Esc clearing, cursor keys and Delete; other keys ignored.
  h.type("abc\b\bX\r");
  h.type("junk\x1bok\r");
  h.type(std::string("ac") + key::left() + "b" + key::home() + key::del() + key::end() + "d" +
         key::fn(1) + key::up() + "\r");
  EXPECT_EQ(results, (std::vector<std::string>{"[aX]", "[ok]", "[bcd]"}));
  EXPECT_EQ(h.at(1, 1, 12), "Line? aX    ");
  EXPECT_EQ(h.at(2, 1, 12), "Line? ok    ");
}

TEST_F(ConsoleTest, TheCursorShowsOnlyWhileEditing) {
  h.startBody(&lines);
  EXPECT_TRUE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().col(), 7);
  h.type("ab");
  EXPECT_EQ(h.screen().col(), 9);
}

TEST_F(ConsoleTest, LongestLineIs255) {
  h.startBody(&lines);
  h.type(std::string(300, 'x') + "\r");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].size(), 255u + 2);
}

void keyEcho(console::Console& c) {
  for (;;) {
    std::string k = c.waitKey();
    results.push_back(k);
  }
}

TEST_F(ConsoleTest, KeyPollGivesTwoCharactersForCursorKeys) {
  h.startBody(&keyEcho);
  h.type(key::up() + "a" + key::fn(10));
  EXPECT_EQ(results, (std::vector<std::string>{std::string("\0H", 2), "a", std::string("\0D", 2)}));
  EXPECT_EQ(h.screen().text(1, 1, 3), "   ");  // no echo
  EXPECT_FALSE(h.ended());
  h.type("\x03");  // the break key ends the program
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
}

void fitRule(console::Console& c) {
  c.position(10, 60);
  c.writeText(std::string(28, 'a'), false);
  c.position(20, 60);
  c.writeFormatted("\\                          \\", {"bbbbbbbbbbbbbbbbbbbbbbbbbbbb"}, false);
  c.position(5, 70);
  c.writeNumber(12345678.0f, false);
  c.waitKey();
}

TEST_F(ConsoleTest, PlainItemsObeyTheFitRuleFormattedOutputWraps) {
  h.startBody(&fitRule);
  EXPECT_EQ(h.at(10, 60, 21), std::string(21, ' '));
  EXPECT_EQ(h.at(11, 1, 29), std::string(28, 'a') + " ");
  EXPECT_EQ(h.at(20, 60, 21), std::string(21, 'b'));
  EXPECT_EQ(h.at(21, 1, 8), "bbbbbbb ");
  // A number's text and blank (14 characters) do not fit the 11 columns left: next row.
  EXPECT_EQ(h.at(5, 70, 11), std::string(11, ' '));
  EXPECT_EQ(h.at(6, 1, 14), " 1.234568E+07 ");
}

void listing(console::Console& c) {
  c.listDirectory("*.log");
  c.writeText("after", true);
  c.listDirectory("*.none");
}

TEST_F(ConsoleTest, DirectoryListingFourEntriesARow) {
  for (const char* n : {"A.LOG", "BB.log", "CCC.LOG", "DDDDDDDD.LOG", "E.LOG"}) h.writeFile(n, "x");
  h.writeFile("F.DAT", "x");
  h.startBody(&listing);
  EXPECT_EQ(h.at(1, 1, 3), "C:\\");
  std::vector<std::string> names;
  for (int col = 1; col <= 55; col += 18) names.push_back(h.at(2, col, 18));
  names.push_back(h.at(3, 1, 18));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A       .LOG      ", "BB      .log      ",
                                             "CCC     .LOG      ", "DDDDDDDD.LOG      ",
                                             "E       .LOG      "}));
  EXPECT_EQ(h.at(2, 73, 8), std::string(8, ' '));
  EXPECT_EQ(h.at(3, 19, 18), std::string(18, ' '));
  EXPECT_NE(h.at(4, 1, 80).find(" Bytes free"), std::string::npos);
  EXPECT_EQ(h.at(4, 1, 1), " ");
  EXPECT_EQ(h.at(5, 1, 5), "after");
  EXPECT_EQ(h.at(6, 1, 3), "C:\\");
  EXPECT_EQ(h.at(7, 1, 10), std::string(10, ' '));
  EXPECT_EQ(h.escaped(), "Failure: File not found");
}

void printing(console::Console& c) {
  c.printerText("ab", false);
  c.printerTab(5);
  c.printerText("c", false);
  c.printerTab(3);  // already past: a line end first
  c.printerFormatted("##.##", {2.675}, true);
  c.printerText("\x0c", false);
}

TEST_F(ConsoleTest, PrinterTabAndLines) {
  h.startBody(&printing);
  EXPECT_EQ(h.printer(), "ab  c\r\n   2.68\r\n\x0c");
}

void failing(console::Console& c) {
  c.position(5, 10);
  c.writeText("x", false);
  c.fatalStop(console::Failure("File not found"), "reading KT1035.CXX");
}

TEST_F(ConsoleTest, FatalStopWaitsForAKeyThenEnds) {
  h.startBody(&failing, "ktmain");
  EXPECT_EQ(h.at(6, 1, 43), "File not found in ktmain reading KT1035.CXX");
  EXPECT_EQ(h.at(7, 1, 31), "Hit any key to return to system");
  EXPECT_FALSE(h.ended());
  h.type("z");
  EXPECT_TRUE(h.ended());
}

void dated(console::Console& c) {
  c.writeText(c.dateText(), true);
  c.waitKey();
}

TEST_F(ConsoleTest, DateTextIsMonthDayYear) {
  h.setDate(1994, 3, 5);
  h.startBody(&dated);
  EXPECT_EQ(h.at(1, 1, 10), "03-05-1994");
}

}  // namespace
