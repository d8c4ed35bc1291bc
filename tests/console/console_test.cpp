// The console operations as a program sees them, on the script device: entries and their
// editing (also where the screen runs out), the keyboard, plain and formatted output, the
// directory listing, the printer, the fatal stop and the date.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/keys.h"
#include "tests/support/harness.h"
#include "tests/support/screen_text.h"

using kt::test::blanks;
using kt::test::Harness;
namespace key = console::key;

namespace {

// What the bodies below hand back to the test thread (read only once the program waits).
std::vector<std::string> results;

// Never returns, so one body serves a test for as many entries as it types. Each accepted value is
// appended to results and the prompt comes up again at once, which is why the tests find the next
// prompt on the screen. Text goes in square brackets so that blanks at either end show in a
// comparison; std::to_string gives numbers six decimals, so 7 is expected as "7.000000".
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

// GoogleTest builds a new fixture, and with it a new Harness, for each test. The results vector is
// global and would carry over, so SetUp empties it.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { results.clear(); }
  Harness h;
};

// The five accepted entries take rows 1 to 5, so the first refused one is on row 6. Blanks around
// and inside a number are dropped ("1 500" is 1500), an empty entry counts as 0, and "d" works as
// an exponent letter like "e".
TEST_F(ConsoleTest, NumberEntryAcceptsOneNumberAndRejectsTheRest) {
  h.startBody(&doubles);
  // Nine columns are read for an eight-character prompt: the blank at the end shows that the entry
  // adds no question mark of its own.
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
  // A currency sign, the letter O in place of zero, trailing text and a value too large for a
  // double are all refused. A refusal hands nothing back to the body, so the count stays at five
  // and the same enterDouble call goes on asking until "7" satisfies it.
  for (const char* bad : {"$1500\r", "15OO\r", "12 abc\r", "1e999\r"}) h.type(bad);
  EXPECT_EQ(results.size(), 5u);
  h.type("7\r");
  EXPECT_EQ(results.back(), "7.000000");
}

// 1e39 fits a double but lies beyond the largest float, about 3.4e38, so the limit tested is that
// of the float and not of the number parser.
TEST_F(ConsoleTest, FloatEntryRejectsBeyondItsRange) {
  h.startBody(&floats);
  h.type("1e39\r");
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(h.at(2, 1, 15), "Redo from start");
  h.type("8.5\r");
  EXPECT_EQ(results, (std::vector<std::string>{"8.500000"}));
}

// A comma outside quotes starts a second item and the entry is refused; inside quotes it is
// ordinary text. Without quotes the blanks at both ends are trimmed.
TEST_F(ConsoleTest, StringEntryTakesQuotesAndRefusesASecondItem) {
  h.startBody(&strings);
  h.type("Smith, Inc.\r");
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(h.at(2, 1, 15), "Redo from start");
  struct Row {
    const char* typed;
    const char* taken;
  };
  // A quote counts as a delimiter only when it is the first character that is not blank, so the
  // one in the middle of Smith" Jr is kept. A missing closing quote is tolerated: "abc without its
  // end gives abc.
  for (const Row& r : {Row{"\"Smith, Inc.\"\r", "[Smith, Inc.]"}, Row{"   Main St   \r", "[Main St]"},
                       Row{"\r", "[]"}, Row{"\"abc\r", "[abc]"}, Row{"  \"\"  \r", "[]"},
                       Row{"Smith\" Jr\r", "[Smith\" Jr]"}, Row{"  \"a, b\"\r", "[a, b]"}}) {
    results.clear();
    h.type(r.typed);
    EXPECT_EQ(results, std::vector<std::string>{r.taken}) << r.typed;
  }
  results.clear();
  // Text after the closing quote is refused, and so is a bare trailing comma, since it announces a
  // second item even when that item is empty.
  for (const char* refused : {"\"abc\" x\r", "a,\r", "\"a,b\",\r", "a,b\r"}) h.type(refused);
  EXPECT_TRUE(results.empty());
  h.type("ok\r");
  EXPECT_EQ(results, (std::vector<std::string>{"[ok]"}));
}

// Unlike enterString, lineEntry applies no item rules: the comma is accepted and the two trailing
// blanks come back with the text.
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
  // Typing inserts at the cursor. "ac", left, "b" makes "abc"; Home and Delete leave "bc"; End and
  // "d" make "bcd". The function key and the up key then change nothing.
  h.type(std::string("ac") + key::left() + "b" + key::home() + key::del() + key::end() + "d" +
         key::fn(1) + key::up() + "\r");
  EXPECT_EQ(results, (std::vector<std::string>{"[aX]", "[ok]", "[bcd]"}));
  // The blanks after the text show that the characters taken back, and on the next row the cleared
  // "junk", were also wiped from the screen.
  EXPECT_EQ(h.at(1, 1, 12), "Line? aX    ");
  EXPECT_EQ(h.at(2, 1, 12), "Line? ok    ");
}

// Each waitKey holds the program still between two steps, so the test can look at the cursor
// before the next call changes it. The "k" keys in the test only release these waits.
void cursorRules(console::Console& c) {
  c.lineEntry("Line? ");
  c.waitKey();
  c.position(20, 5, true, 0, 7);
  c.waitKey();
  c.lineEntry("x ");
  c.waitKey();
}

TEST_F(ConsoleTest, TheCursorShowsWhileEditingAndWherePositionAskedForIt) {
  h.startBody(&cursorRules);
  EXPECT_TRUE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().col(), 7);
  h.type("ab");
  EXPECT_EQ(h.screen().col(), 9);
  h.type(key::left());
  EXPECT_EQ(h.screen().col(), 8) << "the cursor follows the editing position";
  // Enter is pressed with the cursor between "a" and "b", yet the output position moves to the row
  // after the entry.
  h.type("\r");
  EXPECT_FALSE(h.screen().cursorVisible()) << "hidden again once the entry is taken";
  EXPECT_EQ(h.screen().row(), 2);
  h.type("k");
  EXPECT_TRUE(h.screen().cursorVisible());
  EXPECT_EQ(h.screen().row(), 20);
  EXPECT_EQ(h.screen().col(), 5);
  EXPECT_EQ(h.screen().cursorStart(), 0);
  EXPECT_EQ(h.screen().cursorStop(), 7);
  h.type("k");
  EXPECT_EQ(h.screen().col(), 7);
  h.type("\r");
  EXPECT_TRUE(h.screen().cursorVisible()) << "the entry keeps what position asked for";
  EXPECT_EQ(h.screen().cursorStart(), 0);
  EXPECT_EQ(h.screen().row(), 21);
}

// The program goes on by itself after each entry up to the next one that needs keys, so "next" and
// the third prompt are already written when the second Enter has been handled.
void wideLine(console::Console& c) {
  c.position(10, 70);
  results.push_back("[" + c.lineEntry("Borrowers name? ") + "]");
  c.position(15, 71);
  results.push_back(std::to_string(c.enterDouble("Amount?   ")));  // fills columns 71-80
  c.writeText("next", false);
  c.position(18, 71);
  results.push_back(std::to_string(c.enterDouble("Amount?   ")));
  c.waitKey();
}

TEST_F(ConsoleTest, PromptIsWrittenAtTheCursorAndWrapsLikeOutput) {
  // From column 70 there is room for 11 characters, so the 16-character prompt breaks after
  // "Borrowers n". The remaining five take columns 1 to 5 of row 11 and typing starts in column 6.
  h.startBody(&wideLine);
  // No fit rule for the prompt: it starts where the cursor is and wraps after column 80.
  EXPECT_EQ(h.at(10, 70, 11), "Borrowers n");
  EXPECT_EQ(h.at(11, 1, 5), "ame? ");
  EXPECT_EQ(h.screen().row(), 11);
  EXPECT_EQ(h.screen().col(), 6);
  h.type("Al\r");
  EXPECT_EQ(h.at(11, 6, 2), "Al");
  // A prompt ending in column 80: an empty entry ends the line once, on the next row.
  EXPECT_EQ(h.at(15, 71, 10), "Amount?   ");
  h.type("\r");
  EXPECT_EQ(h.at(16, 1, 4), "next");
  // The first typed character wraps to the next row.
  h.type("5\r");
  EXPECT_EQ(h.at(19, 1, 2), "5 ");
  EXPECT_EQ(h.screen().row(), 20);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"[Al]", "0.000000", "5.000000"}));
}

// "top" and "r24" serve as markers: the first shows that row 1 leaves the screen, the second how
// many times the rows above row 25 have scrolled.
void bottomRows(console::Console& c) {
  c.writeText("top", true);
  c.position(24, 1);
  c.writeText("r24", false);
  c.position(25, 70);
  results.push_back("[" + c.lineEntry("") + "]");
  c.position(24, 75);
  results.push_back("[" + c.lineEntry("") + "]");
  c.waitKey();
}

TEST_F(ConsoleTest, EntriesOnTheBottomRowsWrapAndScrollLikeOutput) {
  h.startBody(&bottomRows);
  // Row 25 takes columns 70-80; the 12th character wraps to row 24, scrolling the window once.
  h.type("abcdefghijklmno");
  EXPECT_EQ(h.at(25, 70, 11), "abcdefghijk");
  EXPECT_EQ(h.at(24, 1, 5), "lmno ");
  EXPECT_EQ(h.at(23, 1, 3), "r24");
  EXPECT_EQ(h.at(1, 1, 3), "   ") << "row 1 scrolled away";
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 5);
  // Taking characters back and typing them again does not scroll a second time.
  h.type("\b\b\b\bLMNO");
  EXPECT_EQ(h.at(24, 1, 4), "LMNO");
  EXPECT_EQ(h.at(23, 1, 3), "r24");
  // Enter: a line end from row 24 scrolls once more; row 25 never moves.
  h.type("\r");
  EXPECT_EQ(h.at(23, 1, 4), "LMNO");
  EXPECT_EQ(h.at(22, 1, 3), "r24");
  EXPECT_EQ(h.at(25, 70, 11), "abcdefghijk");
  // Row 24: the 7th character wraps, scrolling the first six up to row 23.
  h.type("12345678");
  EXPECT_EQ(h.at(23, 75, 6), "123456");
  EXPECT_EQ(h.at(24, 1, 3), "78 ");
  EXPECT_EQ(h.at(22, 1, 4), "LMNO");
  // Three backspaces go back over the wrap and remove 8, 7 and 6. Then "x" takes column 80 again
  // and "yz" goes to the row below without a new scroll; the scroll that moves everything up one
  // row comes from Enter.
  h.type("\b\b\bxyz\r");
  EXPECT_EQ(h.at(22, 75, 6), "12345x");
  EXPECT_EQ(h.at(23, 1, 3), "yz ");
  EXPECT_EQ(h.at(21, 1, 4), "LMNO");
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"[abcdefghijkLMNO]", "[12345xyz]"}));
}

void redoOnRow24(console::Console& c) {
  c.position(24, 1);
  results.push_back(std::to_string(c.enterDouble("Amount? ")));
  c.waitKey();
}

// The line end after Enter is the one that leads to "Redo from start": the text comes on the
// row right below the entry, as the BASICs of the time showed it, and the prompt below that.
TEST_F(ConsoleTest, RedoFromStartComesRightBelowTheEntry) {
  // On row 24 each line end scrolls. The one from Enter lifts the entry to row 23, and the one
  // after the message lifts it to row 22 with the message on 23, which leaves row 24 for the new
  // prompt.
  h.startBody(&redoOnRow24);
  h.type("12x\r");
  EXPECT_EQ(h.at(22, 1, 12), "Amount? 12x ");
  EXPECT_EQ(h.at(23, 1, 16), "Redo from start ");
  EXPECT_EQ(h.at(24, 1, 9), "Amount?  ");
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 9);
  EXPECT_TRUE(results.empty());
  h.type("12\r");
  EXPECT_EQ(results, (std::vector<std::string>{"12.000000"}));
}

// Of the 300 characters the last 45 are dropped, while Enter still ends the entry. The 2 added to
// the expected size stands for the brackets put on by entryLoop.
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
  h.type("");  // no keys: returns at once, the program still waits
  EXPECT_TRUE(results.empty());
  h.type(key::up() + "a" + key::fn(10));
  // Special keys arrive as a zero character followed by a code character. The explicit length 2 is
  // needed because a string built from the literal alone would stop at the zero and be empty.
  EXPECT_EQ(results, (std::vector<std::string>{std::string("\0H", 2), "a", std::string("\0D", 2)}));
  EXPECT_EQ(h.screen().text(1, 1, 3), "   ");  // no echo
  EXPECT_FALSE(h.ended());
  h.type("\x03");  // the break key ends the program
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
}

// Each item is placed near the right edge so that the columns left decide the outcome. From column
// 60 there are 21 columns for 28 characters: writeText moves the whole item to the next row,
// whereas writeFormatted fills the 21 and carries 7 over.
void fitRule(console::Console& c) {
  c.position(10, 60);
  c.writeText(std::string(28, 'a'), false);
  c.position(20, 60);
  c.writeFormatted("\\                          \\", {"bbbbbbbbbbbbbbbbbbbbbbbbbbbb"}, false);
  c.position(5, 70);
  c.writeNumber(12345678.0f, false);
  c.position(7, 78);
  c.writeNumber(-1.0, false);  // "-1 " just fits
  c.position(8, 79);
  c.writeNumber(1.0f, false);  // " 1 " does not
  c.waitKey();
}

TEST_F(ConsoleTest, PlainItemsObeyTheFitRuleFormattedOutputWraps) {
  h.startBody(&fitRule);
  EXPECT_EQ(h.at(10, 60, 21), blanks(21));
  EXPECT_EQ(h.at(11, 1, 29), std::string(28, 'a') + " ");
  EXPECT_EQ(h.at(20, 60, 21), std::string(21, 'b'));
  EXPECT_EQ(h.at(21, 1, 8), "bbbbbbb ");
  // A number's text and blank (14 characters) do not fit the 11 columns left: next row.
  EXPECT_EQ(h.at(5, 70, 11), blanks(11));
  EXPECT_EQ(h.at(6, 1, 14), " 1.234568E+07 ");
  EXPECT_EQ(h.at(7, 78, 3), "-1 ");
  EXPECT_EQ(h.at(8, 79, 2), "  ");
  EXPECT_EQ(h.at(9, 1, 3), " 1 ");
}

// The second call matches no file and ends in a Failure that this body does not catch. The test
// reads it through escaped(), so nothing may follow that call here.
void listing(console::Console& c) {
  c.listDirectory("*.log");
  c.writeText("after", true);
  c.listDirectory("*.none");
}

TEST_F(ConsoleTest, DirectoryListingFourEntriesARow) {
  // The mixed upper and lower case checks that "*.log" matches regardless of case, while F.DAT
  // must stay out. Five matches are one more than a row holds, which forces a second row.
  for (const char* n : {"A.LOG", "BB.log", "CCC.LOG", "DDDDDDDD.LOG", "E.LOG"}) h.writeFile(n, "x");
  h.writeFile("F.DAT", "x");
  h.startBody(&listing);
  EXPECT_EQ(h.at(1, 1, 3), "C:\\");
  std::vector<std::string> names;
  // An entry is 18 columns wide: 8 for the name, 4 for the dot and extension, 6 blanks. Four of
  // them start in columns 1, 19, 37 and 55 and leave columns 73 to 80 empty. The names are sorted
  // before the comparison, so the test does not depend on the order in which files are listed.
  for (int col = 1; col <= 55; col += 18) names.push_back(h.at(2, col, 18));
  names.push_back(h.at(3, 1, 18));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"A       .LOG      ", "BB      .log      ",
                                             "CCC     .LOG      ", "DDDDDDDD.LOG      ",
                                             "E       .LOG      "}));
  EXPECT_EQ(h.at(2, 73, 8), blanks(8));
  EXPECT_EQ(h.at(3, 19, 18), blanks(18));
  EXPECT_NE(h.at(4, 1, 80).find(" Bytes free"), std::string::npos);
  EXPECT_EQ(h.at(4, 1, 1), " ");
  EXPECT_EQ(h.at(5, 1, 5), "after");
  // The heading with the directory is written before the missing match is reported, so it remains
  // on row 6 with nothing below it.
  EXPECT_EQ(h.at(6, 1, 3), "C:\\");
  EXPECT_EQ(h.at(7, 1, 10), blanks(10));
  EXPECT_EQ(h.escaped(), "Failure: File not found");
}

void longListing(console::Console& c) { c.listDirectory("*.log"); }

// A name longer than the 8 columns (possible here, not on the disks the layout was made for)
// is cut to 7 characters and a "~", so every entry keeps its 18 columns.
TEST_F(ConsoleTest, DirectoryListingCutsLongNamesToTheirColumns) {
  // "a.b.log" is split at its last dot, giving the name "a.b" and the extension ".log". EIGHTCHR
  // has exactly 8 characters and is the longest name that stays uncut.
  for (const char* n : {"verylongname.log", "a.b.log", "EIGHTCHR.LOG"}) h.writeFile(n, "x");
  h.startBody(&longListing);
  std::vector<std::string> names;
  for (int col = 1; col <= 37; col += 18) names.push_back(h.at(2, col, 18));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"EIGHTCHR.LOG      ", "a.b     .log      ",
                                             "verylon~.log      "}));
  EXPECT_EQ(h.at(2, 55, 18), blanks(18));
  EXPECT_NE(h.at(3, 1, 80).find(" Bytes free"), std::string::npos);
}

// After "ab" the printer is at column 3, so the tab to 5 adds two blanks before "c". The tab to 3
// adds two more on the new line, and the five-character field holds " 2.68", which makes three
// blanks in front of the number.
void printing(console::Console& c) {
  c.printerText("ab", false);
  c.printerTab(5);
  c.printerText("c", false);
  c.printerTab(3);  // already past: a line end first
  // The nearest double to 2.675 lies slightly below it, so rounding the exact binary value would
  // give 2.67. The expected 2.68 requires rounding on the decimal digits.
  c.printerFormatted("##.##", {2.675}, true);
  c.printerText("\x0c", false);
}

TEST_F(ConsoleTest, PrinterTabAndLines) {
  h.startBody(&printing);
  EXPECT_EQ(h.printer(), "ab  c\r\n   2.68\r\n\x0c");
}

// The "x" leaves the cursor in the middle of row 5, which shows that fatalStop first moves to a
// fresh row instead of continuing the text.
void failing(console::Console& c) {
  c.position(5, 10);
  c.writeText("x", false);
  c.fatalStop(console::Failure("File not found"), "reading KT1035.CXX");
}

TEST_F(ConsoleTest, FatalStopWaitsForAKeyThenEnds) {
  // The name given to startBody is the one that appears after "in" in the message; the text after
  // it is the second argument of fatalStop.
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

// The date is set before the body starts because the body reads it at once. Month and day are
// padded to two digits.
TEST_F(ConsoleTest, DateTextIsMonthDayYear) {
  h.setDate(1994, 3, 5);
  h.startBody(&dated);
  EXPECT_EQ(h.at(1, 1, 10), "03-05-1994");
}

// ---- The line editor where the screen runs out -------------------------------------------

// A marker on each of rows 18-24 in column 40, to show how far the entries scrolled.
void markRows(console::Console& c) {
  for (int r = 18; r <= 24; ++r) {
    c.position(r, 40);
    c.writeText("r" + std::to_string(r), false);
  }
}

// The bodies run by this fixture's tests call markRows first. A scroll moves every marker up one
// row, so the marker number minus markerRow gives the count of scrolls: marker 24 found on row 22
// means two.
class LineEditorAtTheEdge : public ConsoleTest {
 protected:
  // Where the marker written on row `r` is now (0: scrolled away or overwritten).
  int markerRow(int r) const {
    // Row 25 is left out of the search because it takes no part in scrolling.
    for (int row = 1; row <= 24; ++row)
      if (h.at(row, 40, 3) == "r" + std::to_string(r)) return row;
    return 0;
  }
};

void redoOnRow25(console::Console& c) {
  markRows(c);
  c.position(25, 1);
  results.push_back(std::to_string(c.enterDouble("N? ")));
  c.waitKey();
}

// A line end on row 25 continues on row 24 after scrolling rows 1 to 24. The refused "N? x"
// therefore stays on row 25 while the message and the new prompt appear above it.
TEST_F(LineEditorAtTheEdge, RefusedEntryOnRow25) {
  h.startBody(&redoOnRow25);
  h.type("x\r");
  EXPECT_EQ(h.at(25, 1, 5), "N? x ");
  EXPECT_EQ(h.at(23, 1, 16), "Redo from start ");
  EXPECT_EQ(h.at(24, 1, 4), "N?  ");
  EXPECT_EQ(markerRow(24), 22) << "two line ends: the entry's and the message's";
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 4);
  h.type("5\r");
  EXPECT_EQ(h.at(22, 1, 15), "Redo from start");
  EXPECT_EQ(h.at(23, 1, 5), "N? 5 ");
  EXPECT_EQ(h.at(25, 1, 5), "N? x ");
  EXPECT_EQ(markerRow(24), 21);
  EXPECT_EQ(results, (std::vector<std::string>{"5.000000"}));
}

void promptToColumn80(console::Console& c) {
  markRows(c);
  c.position(25, 71);
  results.push_back(std::to_string(c.enterDouble("Amount?   ")));
  c.position(25, 80);
  results.push_back(std::to_string(c.enterDouble("?")));
  c.waitKey();
}

// A character in column 80 leaves the wrap pending until the next one is typed. "7" then scrolls
// once and Enter once more, taking marker 24 from 24 to 22; the second round with "1" does the
// same and ends at 20.
TEST_F(LineEditorAtTheEdge, PromptEndingInColumn80OfRow25) {
  h.startBody(&promptToColumn80);
  EXPECT_EQ(markerRow(24), 24) << "a pending wrap scrolls nothing yet";
  h.type("7");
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
  EXPECT_EQ(markerRow(24), 20);
  EXPECT_EQ(results, (std::vector<std::string>{"7.000000", "1.000000"}));
}

// Shared body for entries that differ only in their starting place. The small functions below fix
// the row and column, since a body passed to startBody here takes the console alone.
void lineAt(console::Console& c, int row, int col) {
  markRows(c);
  c.position(row, col);
  results.push_back("[" + c.lineEntry("") + "]");
  c.waitKey();
}
void lineAt24x75(console::Console& c) { lineAt(c, 24, 75); }
void lineAt24x78(console::Console& c) { lineAt(c, 24, 78); }
void lineAt24x79(console::Console& c) { lineAt(c, 24, 79); }
void lineAt24x1(console::Console& c) { lineAt(c, 24, 1); }
void lineAt25x1(console::Console& c) { lineAt(c, 25, 1); }

// Six characters fill columns 75 to 80 exactly. Enter must use up the pending wrap instead of
// adding to it: two line ends would put marker 23 on row 21.
TEST_F(LineEditorAtTheEdge, TypingToColumn80ThenEnterIsOneLineEnd) {
  h.startBody(&lineAt24x75);
  h.type("123456");
  EXPECT_EQ(h.at(24, 75, 6), "123456");
  EXPECT_EQ(markerRow(23), 23) << "the wrap is only pending";
  h.type("\r");
  EXPECT_EQ(h.at(23, 75, 6), "123456");
  EXPECT_EQ(markerRow(23), 22);
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"[123456]"}));
}

// With the wrap pending, Backspace has to clear column 80 itself, not the column before it, and
// must drop the wrap. The "7" then fits in column 80 again and only Enter scrolls.
TEST_F(LineEditorAtTheEdge, BackspaceWithTheWrapPending) {
  h.startBody(&lineAt24x75);
  h.type("123456\b");
  EXPECT_EQ(h.at(24, 75, 6), "12345 ");
  h.type("7\r");
  EXPECT_EQ(h.at(23, 75, 6), "123457");
  EXPECT_EQ(markerRow(23), 22);
  EXPECT_EQ(results, (std::vector<std::string>{"[123457]"}));
}

// The wrap scrolls the start of the entry from row 24 to row 23, so the editor has to move its
// remembered start along with it. Otherwise the backspaces would erase and place the cursor on the
// wrong row.
TEST_F(LineEditorAtTheEdge, BackspaceBackAcrossTheWrap) {
  h.startBody(&lineAt24x78);
  h.type("abcde");
  EXPECT_EQ(h.at(23, 78, 3), "abc");
  EXPECT_EQ(h.at(24, 1, 3), "de ");
  EXPECT_EQ(markerRow(24), 23);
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

TEST_F(LineEditorAtTheEdge, EscAcrossTheWrapClearsBothRows) {
  h.startBody(&lineAt24x78);
  h.type("abcde\x1b");
  EXPECT_EQ(h.at(23, 78, 3), "   ");
  EXPECT_EQ(h.at(24, 1, 2), "  ");
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 78);
  h.type("q\r");
  EXPECT_EQ(results, (std::vector<std::string>{"[q]"}));
  EXPECT_EQ(h.at(1, 1, 80).size(), 80u);
  // The test finds the row of the "q" by searching instead of fixing it, and then requires only
  // that the cursor ended below it in column 1.
  int qRow = 0;
  for (int r = 1; r <= 24; ++r)
    if (h.at(r, 78, 1) == "q") qRow = r;
  EXPECT_NE(qRow, 0) << "the entry stays on the screen";
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_GT(h.screen().row(), qRow);
}

// The insertion redraws the whole tail across the row break: "a" moves to column 80 and "b" down
// to the next row, while the cursor stays on the upper row just after the "X".
TEST_F(LineEditorAtTheEdge, InsertAtHomeAcrossTheWrap) {
  h.startBody(&lineAt24x79);
  h.type("abc" + key::home() + "X");
  EXPECT_EQ(h.at(23, 79, 2), "Xa");
  EXPECT_EQ(h.at(24, 1, 3), "bc ");
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 80);
  h.type(key::end() + "d\r");
  EXPECT_EQ(h.at(22, 79, 2), "Xa");
  EXPECT_EQ(h.at(23, 1, 4), "bcd ");
  EXPECT_EQ(results, (std::vector<std::string>{"[Xabcd]"}));
}

// Here the scroll is caused by an insertion at the start, not by typing at the end. The 81st
// character needs a new row, so the redraw scrolls once although the cursor is in the first
// columns.
TEST_F(LineEditorAtTheEdge, InsertThatPushesAFullRow24OntoANewRow) {
  h.startBody(&lineAt24x1);
  h.type(std::string(80, 'x'));
  EXPECT_EQ(markerRow(23), 23);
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

TEST_F(LineEditorAtTheEdge, LongestLineFromRow24) {
  h.startBody(&lineAt24x1);
  h.type(std::string(300, 'z') + "\r");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], "[" + std::string(255, 'z') + "]");
  // 255 characters are three full rows of 80 and 15 more. They end on row 24 while being typed,
  // and the line end from Enter lifts them to rows 20 to 23.
  for (int r = 20; r <= 22; ++r) EXPECT_EQ(h.at(r, 1, 80), std::string(80, 'z')) << r;
  EXPECT_EQ(h.at(23, 1, 16), std::string(15, 'z') + " ");
  EXPECT_EQ(h.screen().row(), 24);
}

// Backspace, left, Delete and Home on an empty line, and right and Delete at its end, must neither
// change the text nor move the cursor out of the entry. The single scroll comes from Enter on row
// 25.
TEST_F(LineEditorAtTheEdge, EmptyLineOnRow25AndKeysWithNothingToDo) {
  h.startBody(&lineAt25x1);
  h.type("\b" + key::left() + key::del() + key::home() + "ab" + key::right() + key::right() +
         key::del() + "\r");
  EXPECT_EQ(h.at(25, 1, 3), "ab ");
  EXPECT_EQ(markerRow(24), 23);
  EXPECT_EQ(results, (std::vector<std::string>{"[ab]"}));
}

}  // namespace
