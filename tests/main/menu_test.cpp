// The shell of ktmain: the title screen and the return flag that decides it, the redrawn main
// menu and its keys, the information screen, the hand-off to the payment log and the way back,
// and the exit. The screens are painted cell by cell here from their drawing steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <tuple>
#include <vector>

#include "console/keys.h"
#include "main/ktmain.h"
#include "paylog/kt777o.h"
#include "tests/main/ktmain_fixture.h"

namespace ktmain_test {
namespace {

using kt::test::attr;
using kt::test::blanks;
using kt::test::chr;
using kt::test::Harness;
using kt::test::line;
using kt::test::rep;
namespace key = console::key;

using MenuTest = ShellTest;

// The title screen on a screen cleared in 14 on 0.
Picture titlePicture() {
  Picture p(attr(14, 0));
  auto blue = attr(1, 0);
  p.put(2, 10, rep(60, 206), blue);
  p.put(1, 3, chr(201) + rep(74, 203) + chr(187), blue);
  for (int r = 2; r <= 22; ++r) {
    p.put(r, 3, chr(204), blue);
    p.put(r, 78, chr(185), blue);
  }
  p.put(23, 3, chr(200) + rep(74, 202) + chr(188), blue);
  for (int r = 2; r <= 15; ++r) p.put(r, 4, rep(9, 206), blue);
  for (int r = 16; r <= 22; ++r) p.put(r, 4, rep(21, 206), blue);
  for (int r = 2; r <= 15; ++r) p.put(r, 69, rep(9, 206), blue);
  for (int r = 16; r <= 22; ++r) p.put(r, 56, rep(22, 206), blue);
  p.put(22, 20, rep(40, 206), blue);
  for (int r = 3; r <= 14; ++r) p.put(r, 13, rep(56, 255), attr(14, 0));
  for (int r = 14; r <= 21; ++r) p.put(r, 25, rep(31, 255), attr(15, 4));
  paintItems(p);
  return p;
}

// The payment log's splash that ktmain draws before it hands over, on a screen cleared in 0 on 0.
Picture splashPicture() {
  Picture p(attr(0, 0));
  for (int r = 9; r <= 16; ++r) p.put(r, 20, blanks(40), attr(11, 1));
  for (int r = 9; r <= 16; ++r) {
    p.put(r, 20, chr(186), attr(14, 0));
    p.put(r, 60, chr(186), attr(14, 0));
  }
  p.put(8, 20, chr(201) + rep(39, 205) + chr(187), attr(14, 1));
  p.put(17, 20, chr(200) + rep(39, 205) + chr(188), attr(14, 1));
  p.put(9, 24, "PAYMENT LOG / (Post Amortization)", attr(11, 1));
  p.put(11, 24, " Name of Data file? [........]", attr(11, 1));
  p.put(21, 27, " <Enter> or <Esc> - to Quit ", attr(11, 0));
  p.put(23, 20, "(Hit apostrophe (') for last file worked)", attr(7, 0));
  return p;
}

const char* kInfo[][2] = {
    {"2", "  'To be Kantrello` is a product of public need and changing laws. The "},
    {"3", "U.S. Government has legislated in favor of the public, regarding early"},
    {"4", "pay off of home mortgages. Although many banks and S&L's act mute about"},
    {"5", "it, when push comes to shove - they'll give in to excessive payments at"},
    {"6", "the rate of 12 payments per year. 24 half payments MAY NOT be accepted!"},
    {"8", "  By using our <M>ortgage 'Magic', you can make comparisons of sub-"},
    {"9", "sequent savings, early pay off, and the EXCESS OF PAYMENTS YIELD. (that"},
    {"10", "simply means... the part of your payments that are in excess of your"},
    {"11", "required regular payments). You'll note that by following the suggest-"},
    {"12", "ed 13/12ths, 14/12ths, 15/12ths, etc. that your EXCESS OF PAYMENTS"},
    {"13", "percentage rate is lowest with the least increase, and progressively"},
    {"14", "higher with 'fatter` payments!  You must decide how much that you"},
    {"15", "desire to save, what percentage rate is acceptable to you, and of"},
    {"16", "course, how much additional that you CAN AFFORD each month. What may"},
    {"17", "be best is to divert some, or all, of your present savings to your"},
    {"18", "EXCESS MORTGAGE PAYMENT, depending on their respective interest rates!"},
    {"20", "  You'll have to agree that here lies an opportunity - one that you can"},
    {"21", "easily apply to save tens of thousands of dollars...  or you can ignore"},
    {"22", "the whole thing,  and continue to overpay for the mortgage capital that"},
    {"23", "you ARE RENTING from your lender.  The decision is now up to you!..."},
};

// ---- the title screen and the return flag ----

// A fresh start: the marker replaces whatever the file held, the title screen with the block
// letters, the red panel with the items, no "Select choice:" and no heading.
TEST_F(MenuTest, TitleScreenCellByCell) {
  h.writeFile("KT1033.CXX", line("stale marker text"));
  h.start();
  ASSERT_EQ(h.escaped(), "");
  // The block letters' window is checked on its own below.
  auto letters = [](int r, int c) { return r >= 4 && r <= 12 && c >= 13 && c <= 68; };
  EXPECT_EQ(titlePicture().diff(h.screen(), 1, 25, letters), "");
  for (int r = 4; r <= 12; ++r)
    for (int c = 13; c <= 68; ++c) {
      auto code = static_cast<std::uint8_t>(h.at(r, c, 1)[0]);
      const bool inLetters = c >= 15 && c <= 65;
      if (inLetters) {
        EXPECT_TRUE(code == 255 || code == 32 || code == 219) << r << "," << c << " holds " << int(code);
      } else {
        EXPECT_EQ(code, 255) << r << "," << c;
      }
      EXPECT_EQ(h.attr(r, c), attr(14, 0)) << r << "," << c;
    }
  // The letters fill rows 4-12, columns 15-65, and there are blocks nowhere else.
  int blocks = 0, top = 99, bottom = 0, left = 99, right = 0;
  for (int row = 1; row <= 25; ++row)
    for (int col = 1; col <= 80; ++col) {
      if (h.at(row, col, 1) != chr(219)) continue;
      ++blocks;
      top = std::min(top, row), bottom = std::max(bottom, row);
      left = std::min(left, col), right = std::max(right, col);
    }
  EXPECT_GT(blocks, 100) << "the product name in block letters";
  EXPECT_EQ(top, 4);
  EXPECT_EQ(bottom, 12);
  EXPECT_EQ(left, 15);
  EXPECT_EQ(right, 65);
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_FALSE(h.screen().cursorVisible());
  EXPECT_EQ(h.file("KT1033.CXX"), "KTLINK\r\n");
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  expectInstalledFilesUntouched();
}

// The return flag is one number item: only a value that reads as exactly 1 is a return.
struct FlagCase {
  const char* bytes;
  bool isReturn;
};
class ReturnFlag : public ShellTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ReturnFlag, DecidesTheOpening) {
  h.writeFile("KT1034.CXX", GetParam().bytes);
  h.writeFile("KT1033.CXX", "OLD\r\n");
  h.start();
  ASSERT_EQ(h.escaped(), "");
  if (GetParam().isReturn) {
    EXPECT_EQ(menuPicture(false, attr(14, 0)).diff(h.screen(), 1, 24), "");
    EXPECT_EQ(h.file("KT1033.CXX"), "OLD\r\n") << "the marker is not written again";
  } else {
    EXPECT_EQ(h.at(15, 26, 28), kItems[0]);
    EXPECT_EQ(h.at(1, 3, 1), chr(201)) << "title screen";
    EXPECT_NE(h.file("KT1033.CXX"), "OLD\r\n");
    EXPECT_EQ(h.file("KT1033.CXX").size(), 8u);
  }
  EXPECT_EQ(h.file("KT1034.CXX"), GetParam().bytes) << "start-up never writes the flag";
}

INSTANTIATE_TEST_SUITE_P(
    Values, ReturnFlag,
    ::testing::Values(FlagCase{" 1 \r\n", true}, FlagCase{"1\r\n", true},
                      FlagCase{" 1.0 \r\n", true}, FlagCase{" .1E1 \r\n", true},
                      FlagCase{"1,5\r\n", true}, FlagCase{"   1   junk\r\n", true},
                      FlagCase{" 1 ", true}, FlagCase{" 1.5 \r\n", false},
                      FlagCase{" 2 \r\n", false}, FlagCase{" 0 \r\n", false},
                      FlagCase{"-1 \r\n", false}, FlagCase{"one\r\n", false},
                      FlagCase{"abc\r\n", false}, FlagCase{"\r\n", false},
                      FlagCase{" 1.0000001 \r\n", false}));
// ---- the information screen and the keys of the menu ----

TEST_F(MenuTest, InformationScreenAndTheMenuAfterIt) {
  h.start();
  h.type("i");
  ASSERT_EQ(h.escaped(), "");
  // The screen is cleared black: the empty poll of the menu loop left colour 11 on 0.
  Picture info(attr(11, 0));
  for (auto& row : kInfo) info.put(std::stoi(row[0]), 5, row[1], attr(11, 0));
  info.put(25, 28, kPressAnyKey, attr(11, 0));
  // Row 25 left of the message keeps what the title screen had there (nothing).
  auto row25Left = [](int r, int c) { return r == 25 && c < 28; };
  EXPECT_EQ(info.diff(h.screen(), 1, 25, row25Left), "");
  EXPECT_EQ(h.at(14, 24, 1), "`") << "backquote closes the quote";
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 1);
  // Any key continues, a cursor key, a function key and Esc included; none exits.
  auto menu = menuPicture(true);
  menu.put(25, 28, kPressAnyKey, attr(11, 0));
  bool first = true;
  for (const std::string& k : {key::up(), key::fn(1), std::string("\x1b")}) {
    if (!first) h.type("I");
    first = false;
    h.type(k);
    ASSERT_FALSE(h.ended());
    EXPECT_EQ(menu.diff(h.screen(), 1, 25, row25Left), "") << "after key " << int(k.back());
  }
}

// Keys typed ahead still find black screens behind the choices.
TEST_F(MenuTest, TypedAheadChoicesClearBlack) {
  h.start();
  h.type("I" + key::up() + "I");
  EXPECT_EQ(h.at(2, 5, 20), "  'To be Kantrello` ");
  EXPECT_EQ(h.attr(1, 1), attr(11, 0));
  EXPECT_EQ(h.attr(24, 80), attr(11, 0));
}

// Row 25 keeps "Press any key to continue..." on the screens of the features too.
TEST_F(MenuTest, RowTwentyFiveOutlivesTheInformationScreen) {
  h.start();
  h.type("I ");
  h.type("M");
  EXPECT_EQ(h.at(25, 28, 28), kPressAnyKey);
  EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
  EXPECT_EQ(h.attr(24, 1), attr(11, 0)) << "M clears in 11 on 0";
}

// Every choice in either case, from the title screen, from the menu redrawn after a feature,
// and from the menu of a ktmain started by the payment log (the return flag 1). Keys that are
// no choice change nothing first.
enum class Form { Title, AfterAFeature, AtAReturn };

struct Shown {
  int row, col;
  const char* text;
};

struct Choice {
  const char* key;
  std::vector<Shown> shown;
};

const std::vector<Shown> kInformationShown = {{2, 5, "  'To be Kantrello` is a product"},
                                              {23, 5, "you ARE RENTING"},
                                              {25, 28, "Press any key to continue..."}};
const std::vector<Shown> kMagicShown = {{5, 1, "         Principal?"},
                                        {13, 30, "Enter amount financed..."}};
const std::vector<Shown> kWhatIfShown = {{5, 12, "W H A T   I F ?"},
                                         {5, 34, "(Continuous Loop Loan Analyzer)"}};
const std::vector<Shown> kScheduleShown = {{11, 28, "Change name? (Y/N) or <Esc>"},
                                           {4, 12, "K A N T R E L L O"}};
const std::vector<Shown> kPaymentLogShown = {{9, 24, "PAYMENT LOG / (Post Amortization)"},
                                             {11, 25, "Name of Data file? [........]"}};

class MenuChoice : public ShellTest,
                   public ::testing::WithParamInterface<std::tuple<Form, Choice>> {};

TEST_P(MenuChoice, LeadsToItsScreenOnEveryForm) {
  const auto& [form, choice] = GetParam();
  if (form == Form::AtAReturn) h.writeFile("KT1034.CXX", line(" 1 "));
  h.start();
  if (form == Form::AfterAFeature) {
    h.type("I ");
    ASSERT_TRUE(onRedrawnMenu());
  }
  const console::Screen before = h.screen();
  h.type(std::string("07 +") + key::down() + key::fn(10) + key::home() + "\t");
  for (int r = 1; r <= 25; ++r) ASSERT_EQ(h.row(r), before.text(r, 1, 80)) << "row " << r;
  h.type(choice.key);
  ASSERT_EQ(h.escaped(), "");
  for (const Shown& s : choice.shown)
    EXPECT_EQ(h.at(s.row, s.col, static_cast<int>(std::string(s.text).size())), s.text);
  if (std::toupper(static_cast<unsigned char>(choice.key[0])) != 'P') {
    // The features of ktmain write no control file.
    EXPECT_EQ(h.program(), "ktmain");
    EXPECT_FALSE(h.ended());
    EXPECT_EQ(h.file("KT1034.CXX"), line(form == Form::AtAReturn ? " 1 " : " 2 "));
    if (form == Form::AtAReturn) {
      EXPECT_FALSE(h.hasFile("KT1033.CXX"));
    } else {
      EXPECT_EQ(h.file("KT1033.CXX").size(), 8u);
    }
  }
  expectInstalledFilesUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoice,
    ::testing::Combine(
        ::testing::Values(Form::Title, Form::AfterAFeature, Form::AtAReturn),
        ::testing::Values(Choice{"I", kInformationShown}, Choice{"i", kInformationShown},
                          Choice{"M", kMagicShown}, Choice{"m", kMagicShown},
                          Choice{"W", kWhatIfShown}, Choice{"w", kWhatIfShown},
                          Choice{"A", kScheduleShown}, Choice{"a", kScheduleShown},
                          Choice{"P", kPaymentLogShown}, Choice{"p", kPaymentLogShown})));

TEST_F(MenuTest, OtherKeysDoNothingOnEitherForm) {
  const std::vector<std::string> ignored = {
      "0",        "1",         "5",          "7",         "9",        "?",          " ",         "q",         "Q",        "Z",
      "y",        "N",         "n",          "e",         "'",         "+",        "-",
      "\t",       "\b",        "\n",         "\x7f",      key::up(),   key::down(),
      key::left(), key::right(), key::home(), key::end(), key::pgUp(), key::pgDn(),
      key::ins(), key::del(),  key::fn(1),   key::fn(10), key::scan(50) /* Alt-M */,
      key::scan(23) /* Alt-I */, key::scan(45) /* Alt-X */};
  h.start();
  for (bool redrawn : {false, true}) {
    if (redrawn) h.type("I\r");
    auto before = h.screen();
    for (const auto& k : ignored) {
      h.type(k);
      ASSERT_FALSE(h.ended()) << "key " << int(static_cast<unsigned char>(k.back()));
      for (int r = 1; r <= 25; ++r)
        ASSERT_EQ(h.row(r), before.text(r, 1, 80))
            << "row " << r << " after key " << int(static_cast<unsigned char>(k.back()));
    }
    EXPECT_EQ(h.beeps(), 0);
  }
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  expectInstalledFilesUntouched();
  h.type("x");
  EXPECT_TRUE(h.ended());
}

// ---- the exit ----

class ExitKey : public ShellTest,
                public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(ExitKey, EndsWithFlagTwoAndNoMarker) {
  auto [redrawn, k] = GetParam();
  h.start();
  if (redrawn) h.type("i" + key::end());
  ASSERT_TRUE(h.hasFile("KT1033.CXX"));
  h.type(k);
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  expectInstalledFilesUntouched();
  // The window is cleared in 11 on 0 and the cursor waits on row 23 for the command line.
  Picture blank(attr(11, 0));
  if (redrawn) blank.put(25, 28, kPressAnyKey, attr(11, 0));
  EXPECT_EQ(blank.diff(h.screen(), 1, 25), "");
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(h.screen().border(), 12);
}
INSTANTIATE_TEST_SUITE_P(Keys, ExitKey,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values("X", "x", "\r", "\x1b")));

// After a return from the payment log the exit still writes the flag 2 and deletes the marker;
// with the marker gone, the flag has been written before the deletion stops the program.
TEST_F(MenuTest, ExitAfterAReturnFromThePaymentLog) {
  for (const bool markerGone : {false, true}) {
    Harness run;
    run.installControlFiles();
    run.start();
    run.type("p\r");
    ASSERT_EQ(run.program(), "ktmain");
    ASSERT_EQ(run.file("KT1034.CXX"), " 1 \r\n");
    if (markerGone) run.removeFile("KT1033.CXX");
    run.type("X");
    EXPECT_EQ(run.file("KT1034.CXX"), " 2 \r\n");
    EXPECT_FALSE(run.hasFile("KT1033.CXX"));
    bool stopped = false;
    for (int row = 1; row <= 24 && !stopped; ++row)
      stopped = run.row(row).rfind("File not found in ktmain deleting KT1033.CXX", 0) == 0;
    EXPECT_EQ(stopped, markerGone);
    EXPECT_EQ(run.ended(), !markerGone);
  }
}

// ---- the payment log and back ----

TEST_F(MenuTest, PaymentLogAndBackAgain) {
  h.start();
  h.type("P");
  EXPECT_EQ(h.program(), "kt777o");
  EXPECT_EQ(h.file("KT1034.CXX"), " 1 \r\n");
  // The payment-log frame and file screen.
  EXPECT_EQ(h.at(8, 20, 41), chr(201) + rep(39, 205) + chr(187));
  EXPECT_EQ(h.at(17, 20, 41), chr(200) + rep(39, 205) + chr(188));
  EXPECT_EQ(h.at(9, 20, 1), chr(186));
  EXPECT_EQ(h.attr(9, 20), attr(14, 0));
  EXPECT_EQ(h.at(9, 24, 33), "PAYMENT LOG / (Post Amortization)");
  EXPECT_EQ(h.attr(9, 24), attr(11, 1));
  EXPECT_EQ(h.at(11, 25, 29), "Name of Data file? [........]");
  EXPECT_EQ(h.at(21, 27, 28), " <Enter> or <Esc> - to Quit ");
  EXPECT_EQ(h.at(23, 20, 42), "   (Prefix only / 8 characters or less)   ");
  EXPECT_EQ(h.at(1, 1, 24), "Data Files:             ");
  EXPECT_EQ(h.at(2, 2, 17), "No files found...");
  EXPECT_EQ(h.at(11, 45, 1), ".");
  EXPECT_EQ(h.attr(11, 45), attr(27, 1));
  h.type("\r");
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.file("kt1036.cxx"), "\r\n");
  // A new run of ktmain: no heading; row 25 was blanked by the payment log in 0 on 0.
  Picture menu = menuPicture(false, attr(14, 0));
  menu.put(25, 1, blanks(80), attr(0, 0));
  EXPECT_EQ(menu.diff(h.screen(), 1, 25), "");
  EXPECT_EQ(h.file("KT1033.CXX"), "KTLINK\r\n");
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
}

// P and back, with the control files' bytes after every step.
TEST_F(MenuTest, PaymentLogRoundTripFileByFile) {
  h.removeFile("kt1036.cxx");
  h.writeFile("KT1036.CXX", line("SMITH"));
  h.start();
  h.type("I?");  // the heading, and "Press any key..." on row 25
  std::string marker = h.file("KT1033.CXX");
  h.type("P");
  ASSERT_EQ(h.escaped(), "");
  ASSERT_EQ(h.program(), "kt777o");
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 1 "));
  EXPECT_EQ(h.file("KT1033.CXX"), marker);
  EXPECT_EQ(h.at(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_EQ(h.at(11, 25, 18), "Name of Data file?");
  EXPECT_EQ(h.at(11, 44, 10), "[........]");
  // Esc at the first position: the name held goes back into the same file, under its spelling.
  h.type("\x1b");
  ASSERT_EQ(h.program(), "ktmain");
  EXPECT_FALSE(h.hasFile("kt1036.cxx"));
  EXPECT_EQ(h.file("KT1036.CXX"), line("SMITH"));
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 1 "));
  EXPECT_EQ(h.file("KT1033.CXX"), marker);
  // A new run of ktmain: no heading; row 25 was blanked by the payment log in 0 on 0.
  Picture menu = menuPicture(false, attr(14, 0));
  menu.put(25, 1, blanks(80), attr(0, 0));
  EXPECT_EQ(menu.diff(h.screen(), 1, 25), "");
  // The payment log's picture showed a cursor at 13, 44; this run of ktmain has not asked for
  // one, so its menu shows none, as on a fresh start.
  EXPECT_FALSE(h.screen().cursorVisible());
  // The heading comes back once a feature is visited in this run.
  h.type("A");
  h.type("\x1b");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  // Enter at the name entry of a second round trip, then the exit.
  h.type("p");
  ASSERT_EQ(h.program(), "kt777o");
  h.type("\r");
  ASSERT_EQ(h.program(), "ktmain");
  EXPECT_EQ(h.at(10, 36, 7), "       ");
  h.type("\r");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  EXPECT_EQ(h.file("KT1036.CXX"), line("SMITH"));
  EXPECT_EQ(h.escaped(), "");
}

// P: the splash stays on the screen when the program cannot be started, then the fatal stop.
TEST_F(MenuTest, HandOffSplashThenMissingProgram) {
  h.start();
  std::string marker = h.file("KT1033.CXX");
  h.markMissing("KT777o");
  h.type("p");
  ASSERT_EQ(h.escaped(), "");
  Picture splash = splashPicture();
  // The failure is written on a new line below row 23: the line end on row 24 scrolls once.
  splash.scrollUp();
  EXPECT_EQ(splash.diff(h.screen(), 1, 22), "");
  EXPECT_EQ(h.at(23, 1, 40), "File not found in ktmain starting KT777o");
  EXPECT_EQ(h.at(24, 1, 31), "Hit any key to return to system");
  const std::string all = screenText(25);
  EXPECT_NE(all.find("File not found"), std::string::npos) << all;
  EXPECT_NE(all.find("Hit any key to return to system"), std::string::npos) << all;
  EXPECT_FALSE(h.ended());
  h.type("k");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_EQ(h.file("KT1033.CXX"), marker);
  expectInstalledFilesUntouched();
}

TEST_F(MenuTest, PaymentLogWithoutLastFileWorkedIsFatal) {
  h.start();
  h.removeFile("kt1036.cxx");
  h.type("p");
  EXPECT_EQ(h.program(), "kt777o");
  EXPECT_TRUE(rowStartsWith("File not found in kt777o reading kt1036.cxx")) << screenText();
}

// The payment log started without ktmain's marker of a fresh start (none, or another one) ends
// at once and leaves no trace: no file written, the screen as it was.
class PaymentLogWithoutTheMarker : public ShellTest,
                                   public ::testing::WithParamInterface<const char*> {};

TEST_P(PaymentLogWithoutTheMarker, EndsSilently) {
  const char* marker = GetParam();
  if (*marker) h.writeFile("KT1033.CXX", line(marker));
  h.start("kt777o");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  if (*marker) {
    EXPECT_EQ(h.file("KT1033.CXX"), line(marker));
  } else {
    EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  }
  expectInstalledFilesUntouched();
  EXPECT_EQ(Picture(7).diff(h.screen(), 1, 25), "") << "the screen is left as it was";
}

INSTANTIATE_TEST_SUITE_P(Markers, PaymentLogWithoutTheMarker, ::testing::Values("", "KTMRK?"));

TEST(MenuSwitch, TheHandOffSplashIsOnTheScreenWhenThePaymentLogStarts) {
  DirectRun run;
  run.start(&ktmain::runKtmain, "ktmain");
  run.type("i ");  // row 25 keeps the information screen's last line
  run.type("p");
  ASSERT_TRUE(run.ended());
  EXPECT_EQ(run.launcher.started, "KT777o");
  EXPECT_EQ(run.file("KT1034.CXX"), " 2 \r\n");  // nothing written by the hand-off
  EXPECT_EQ(run.file("KT1033.CXX"), "KTLINK\r\n");
  const console::Screen& s = run.launcher.screen;
  EXPECT_EQ(s.text(8, 20, 41), chr(201) + rep(39, 205) + chr(187));
  EXPECT_EQ(s.text(17, 20, 41), chr(200) + rep(39, 205) + chr(188));
  EXPECT_EQ(s.cell(8, 20).attr, attr(14, 1));
  EXPECT_EQ(s.cell(17, 60).attr, attr(14, 1));
  for (int row = 9; row <= 16; ++row) {
    EXPECT_EQ(s.text(row, 20, 1), chr(186)) << row;
    EXPECT_EQ(s.text(row, 60, 1), chr(186)) << row;
    EXPECT_EQ(s.cell(row, 20).attr, attr(14, 0)) << row;
    EXPECT_EQ(s.cell(row, 60).attr, attr(14, 0)) << row;
    EXPECT_EQ(s.cell(row, 21).attr, attr(11, 1)) << row;
    EXPECT_EQ(s.cell(row, 59).attr, attr(11, 1)) << row;
  }
  EXPECT_EQ(s.text(9, 21, 39), "   PAYMENT LOG / (Post Amortization)   ");
  EXPECT_EQ(s.text(11, 21, 39), "    Name of Data file? [........]      ");
  EXPECT_EQ(s.cell(11, 24).attr, attr(11, 1));
  EXPECT_EQ(s.text(21, 1, 80), blanks(26) + " <Enter> or <Esc> - to Quit " + blanks(26));
  EXPECT_EQ(s.cell(21, 27).attr, attr(11, 0));
  EXPECT_EQ(s.text(23, 20, 41), "(Hit apostrophe (') for last file worked)");
  EXPECT_EQ(s.cell(23, 20).attr, attr(7, 0));
  // The rest was cleared in colour 0 on 0; row 25 is never cleared.
  EXPECT_EQ(s.text(1, 1, 80), blanks(80));
  EXPECT_EQ(s.cell(1, 1).attr, attr(0, 0));
  EXPECT_EQ(s.cell(24, 80).attr, attr(0, 0));
  EXPECT_EQ(s.text(25, 28, 28), "Press any key to continue...");
  EXPECT_EQ(s.border(), 12);
  // Cell by cell, the whole splash as ktmain paints it.
  Picture want = splashPicture();
  want.put(25, 28, kPressAnyKey, attr(11, 0));
  EXPECT_EQ(want.diff(s, 1, 25, [](int r, int c) { return r == 25 && c < 28; }), "");
}

TEST(MenuSwitch, ThePaymentLogLeavesTheMainMenuPictureForKtmain) {
  DirectRun run;
  run.writeFile("KT1033.CXX", line("KTLINK"));
  run.writeFile("kt1036.cxx", line("SMITH"));
  run.start(&paylog::runKt777o, "kt777o");
  EXPECT_EQ(run.file("KT1034.CXX"), " 1 \r\n");
  run.type("\x1b");
  ASSERT_TRUE(run.ended());
  EXPECT_EQ(run.launcher.started, "KTMAIN");
  EXPECT_EQ(run.file("kt1036.cxx"), "SMITH\r\n");
  const console::Screen& s = run.launcher.screen;
  EXPECT_EQ(s.text(25, 1, 80), blanks(80));
  EXPECT_EQ(s.cell(25, 1).attr, attr(0, 0));
  EXPECT_EQ(s.cell(25, 80).attr, attr(0, 0));
  EXPECT_EQ(s.text(13, 23, 34), chr(218) + chr(196) + chr(191) + "   Select choice:           " +
                                    chr(218) + chr(196) + chr(191));
  EXPECT_EQ(s.cell(13, 26).attr, attr(15, 0));
  EXPECT_EQ(s.text(14, 23, 34),
            chr(192) + chr(196) + chr(197) + rep(28, 196) + chr(197) + chr(196) + chr(217));
  EXPECT_EQ(s.text(21, 23, 34),
            chr(218) + chr(196) + chr(197) + rep(28, 196) + chr(197) + chr(196) + chr(191));
  EXPECT_EQ(s.text(22, 23, 34), chr(192) + chr(196) + chr(217) + blanks(28) +
                                    chr(192) + chr(196) + chr(217));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(s.text(15 + i, 25, 30), chr(179) + kItems[i] + chr(179));
    EXPECT_EQ(s.cell(15 + i, 26).attr, attr(14, 4));
    EXPECT_EQ(s.cell(15 + i, 25).attr, attr(11, 0));
  }
  EXPECT_EQ(s.text(10, 1, 80), blanks(80));
  EXPECT_EQ(s.text(23, 1, 80), blanks(80));
  EXPECT_EQ(s.cell(1, 1).attr, attr(11, 0));
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_EQ(s.row(), 13);
  EXPECT_EQ(s.col(), 44);
  EXPECT_EQ(s.cursorStart(), 6);
  EXPECT_EQ(s.cursorStop(), 0);
}

}  // namespace
}  // namespace ktmain_test
