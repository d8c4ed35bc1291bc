// The shell seen from outside: every cell of the title screen, the redrawn menu and the
// payment-log splash painted independently here, every menu key on both forms, and the control
// files' bytes after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "console/keys.h"
#include "tests/support/harness.h"

using kt::test::Harness;
using kt::test::line;
namespace key = console::key;

namespace {

std::uint8_t attr(int fg, int bg) { return console::attributeOf(fg, bg); }
std::string rep(int n, int code) { return std::string(n, static_cast<char>(code)); }
std::string chr(int code) { return rep(1, code); }

// A picture of the screen as the drawing steps describe it, painted cell by cell. Clearing
// never reaches row 25: it keeps the blanks in 7 on 0 the screen started with.
struct Picture {
  std::array<std::array<console::Cell, 80>, 25> cells{};
  explicit Picture(std::uint8_t blankAttr) {
    for (auto& r : cells)
      for (auto& c : r) c = {32, blankAttr};
    for (auto& c : cells[24]) c = {32, 7};
  }
  // The window after one scroll (row 24 left to the caller).
  void scrollUp() {
    for (int r = 0; r < 23; ++r) cells[r] = cells[r + 1];
  }
  void put(int row, int col, std::string_view text, std::uint8_t a) {
    for (char ch : text) cells[row - 1][col++ - 1] = {static_cast<std::uint8_t>(ch), a};
  }
  // Mismatching cells of rows [r0, r1], skipping the cells for which `skip` says so.
  template <class Skip>
  std::string diff(const Harness& h, int r0, int r1, Skip skip) const {
    std::string out;
    for (int r = r0; r <= r1; ++r)
      for (int c = 1; c <= 80; ++c) {
        if (skip(r, c)) continue;
        auto want = cells[r - 1][c - 1];
        auto code = static_cast<std::uint8_t>(h.at(r, c, 1)[0]);
        if (code != want.code || h.attr(r, c) != want.attr) {
          out += "(" + std::to_string(r) + "," + std::to_string(c) + ") code " +
                 std::to_string(code) + " attr " + std::to_string(h.attr(r, c)) + " want " +
                 std::to_string(want.code) + "/" + std::to_string(want.attr) + "\n";
          if (out.size() > 2000) return out;
        }
      }
    return out;
  }
  std::string diff(const Harness& h, int r0, int r1) const {
    return diff(h, r0, r1, [](int, int) { return false; });
  }
};

const char* kItems[] = {"  <I> - <I>nformation       ", "  <M> - <M>ortgage 'Magic'  ",
                        "  <W> - <W>hat-if           ", "  <A> - <A>mortization      ",
                        "  <P> - <P>ayment Log       ", "  <X> - e<X>it program      "};

void paintItems(Picture& p) {
  for (int i = 0; i < 6; ++i) p.put(15 + i, 26, kItems[i], attr(14, 4));
}

// Title screen on a screen cleared in 14 on 0.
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

// Redrawn main menu on a black screen: cleared in 11 on 0 after a choice, in 14 on 0 when
// ktmain starts at the menu.
Picture menuPicture(bool heading, std::uint8_t blankAttr = attr(11, 0)) {
  Picture p(blankAttr);
  auto cyan = attr(11, 0);
  p.put(14, 25, chr(197) + chr(196) + std::string(16, ' ') + rep(11, 196) + chr(197), cyan);
  p.put(14, 23, chr(192) + chr(196), cyan);
  p.put(14, 55, chr(196) + chr(217), cyan);
  p.put(13, 23, chr(218) + chr(196) + chr(191), cyan);
  p.put(13, 54, chr(218) + chr(196) + chr(191), cyan);
  for (int r = 15; r <= 20; ++r) {
    p.put(r, 25, chr(179), cyan);
    p.put(r, 54, chr(179), cyan);
  }
  p.put(21, 25, chr(197) + rep(28, 196) + chr(197), cyan);
  p.put(22, 23, chr(192) + chr(196) + chr(217), cyan);
  p.put(22, 54, chr(192) + chr(196) + chr(217), cyan);
  p.put(21, 55, chr(196) + chr(191), cyan);
  p.put(21, 23, chr(218) + chr(196), cyan);
  p.put(13, 26, "   Select choice:           ", attr(15, 0));
  p.put(13, 44, "_", attr(31, 0));
  p.put(14, 26, rep(28, 196), cyan);
  if (heading) p.put(10, 36, "M E N U", cyan);
  paintItems(p);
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

const std::string kPressAnyKey = "Press any key to continue...";

class ShellCheck : public ::testing::Test {
 protected:
  void fresh() {
    h.installControlFiles();
    h.start("ktmain");
  }
  // The control files that a delivered installation has, as they were installed.
  void expectInstalledFilesUntouched() {
    EXPECT_EQ(h.file("KT1030.CXX"), line(""));
    EXPECT_EQ(h.file("KT1031.CXX"), line(""));
    EXPECT_EQ(h.file("KT1032.CXX"), line(""));
    EXPECT_EQ(h.file("KT1035.CXX"), line(""));
    EXPECT_EQ(h.file("kt1036.cxx"), line(""));
  }
  bool onRedrawnMenu() const { return h.at(13, 26, 17) == "   Select choice:"; }
  Harness h;
};

TEST_F(ShellCheck, TitleScreenCellByCell) {
  h.installControlFiles();
  h.writeFile("KT1033.CXX", line("stale marker text"));
  h.start("ktmain");
  ASSERT_EQ(h.escaped(), "");
  auto want = titlePicture();
  // The block letters' window is checked on its own below.
  auto letters = [](int r, int c) { return r >= 4 && r <= 12 && c >= 13 && c <= 68; };
  EXPECT_EQ(want.diff(h, 1, 25, letters), "");
  for (int r = 4; r <= 12; ++r)
    for (int c = 13; c <= 68; ++c) {
      auto code = static_cast<std::uint8_t>(h.at(r, c, 1)[0]);
      bool inLetters = c >= 15 && c <= 65;
      EXPECT_TRUE(code == 255 || code == 32 || (code == 219 && inLetters))
          << r << "," << c << " holds " << int(code);
      EXPECT_EQ(h.attr(r, c), attr(14, 0)) << r << "," << c;
    }
  int blocks = 0;
  for (int r = 4; r <= 12; ++r)
    for (char ch : h.at(r, 15, 51)) blocks += static_cast<std::uint8_t>(ch) == 219;
  EXPECT_GT(blocks, 100) << "the product name in block letters";
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_FALSE(h.screen().cursorVisible());
  // The marker replaces whatever the file held: six printable characters and a line end.
  std::string marker = h.file("KT1033.CXX");
  ASSERT_EQ(marker.size(), 8u);
  EXPECT_EQ(marker.substr(6), "\r\n");
  for (char ch : marker.substr(0, 6)) EXPECT_TRUE(ch > 32 && ch < 127) << int(ch);
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  expectInstalledFilesUntouched();
}

// The return flag is one number item: only a value that reads as exactly 1 is a return.
struct FlagCase {
  const char* bytes;
  bool isReturn;
};
class ReturnFlag : public ShellCheck, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ReturnFlag, DecidesTheOpening) {
  h.installControlFiles();
  h.writeFile("KT1034.CXX", GetParam().bytes);
  h.writeFile("KT1033.CXX", "OLD\r\n");
  h.start("ktmain");
  ASSERT_EQ(h.escaped(), "");
  if (GetParam().isReturn) {
    EXPECT_EQ(menuPicture(false, attr(14, 0)).diff(h, 1, 24), "");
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
                      FlagCase{"\r\n", false}, FlagCase{" 1.0000001 \r\n", false}));

TEST_F(ShellCheck, InformationScreenAndTheMenuAfterIt) {
  fresh();
  h.type("i");
  ASSERT_EQ(h.escaped(), "");
  Picture info(attr(11, 0));
  for (auto& row : kInfo) info.put(std::stoi(row[0]), 5, row[1], attr(11, 0));
  info.put(25, 28, kPressAnyKey, attr(11, 0));
  // Row 25 left of the message keeps what the title screen had there (nothing).
  auto row25Left = [](int r, int c) { return r == 25 && c < 28; };
  EXPECT_EQ(info.diff(h, 1, 25, row25Left), "");
  EXPECT_EQ(h.at(14, 24, 1), "`") << "backquote closes the quote";
  EXPECT_EQ(h.screen().row(), 24);
  EXPECT_EQ(h.screen().col(), 1);
  // Any key continues, Esc and a function key included; neither exits.
  h.type(key::fn(1));
  ASSERT_FALSE(h.ended());
  auto menu = menuPicture(true);
  menu.put(25, 28, kPressAnyKey, attr(11, 0));
  EXPECT_EQ(menu.diff(h, 1, 25, row25Left), "");
  h.type("I");
  h.type("\x1b");
  ASSERT_FALSE(h.ended());
  EXPECT_EQ(menu.diff(h, 1, 25, row25Left), "");
}

// Keys typed ahead still find black screens behind the choices.
TEST_F(ShellCheck, TypedAheadChoicesClearBlack) {
  fresh();
  h.type("I" + key::up() + "I");
  EXPECT_EQ(h.at(2, 5, 20), "  'To be Kantrello` ");
  EXPECT_EQ(h.attr(1, 1), attr(11, 0));
  EXPECT_EQ(h.attr(24, 80), attr(11, 0));
}

struct Choice {
  const char* key;
  int row, col;
  const char* text;
};
class MenuChoice : public ShellCheck,
                   public ::testing::WithParamInterface<std::tuple<bool, Choice>> {};

TEST_P(MenuChoice, LeadsToItsScreenOnBothForms) {
  auto [redrawn, choice] = GetParam();
  fresh();
  if (redrawn) {
    h.type("I ");
    ASSERT_TRUE(onRedrawnMenu());
  }
  h.type(choice.key);
  ASSERT_EQ(h.escaped(), "");
  EXPECT_EQ(h.program(), "ktmain");
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(h.at(choice.row, choice.col, static_cast<int>(std::string(choice.text).size())),
            choice.text);
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_EQ(h.file("KT1033.CXX").size(), 8u);
  expectInstalledFilesUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuChoice,
    ::testing::Combine(
        ::testing::Bool(),
        ::testing::Values(Choice{"I", 2, 5, "  'To be Kantrello` is"},
                          Choice{"i", 23, 5, "you ARE RENTING"},
                          Choice{"M", 5, 1, "         Principal?"},
                          Choice{"m", 13, 30, "Enter amount financed..."},
                          Choice{"W", 5, 12, "W H A T   I F ?"},
                          Choice{"w", 5, 34, "(Continuous Loop Loan Analyzer)"},
                          Choice{"A", 11, 28, "Change name? (Y/N) or <Esc>"},
                          Choice{"a", 4, 12, "K A N T R E L L O"})));

class ExitKey : public ShellCheck,
                public ::testing::WithParamInterface<std::tuple<bool, const char*>> {};

TEST_P(ExitKey, EndsWithFlagTwoAndNoMarker) {
  auto [redrawn, k] = GetParam();
  fresh();
  if (redrawn) h.type("i" + key::end());
  h.type(k);
  ASSERT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  expectInstalledFilesUntouched();
  // The window is cleared in 11 on 0 and the cursor waits on row 23 for the command line.
  Picture blank(attr(11, 0));
  if (redrawn) blank.put(25, 28, kPressAnyKey, attr(11, 0));
  EXPECT_EQ(blank.diff(h, 1, 25), "");
  EXPECT_EQ(h.screen().row(), 23);
  EXPECT_EQ(h.screen().col(), 1);
  EXPECT_EQ(h.screen().border(), 12);
}

INSTANTIATE_TEST_SUITE_P(Keys, ExitKey,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values("X", "x", "\r", "\x1b")));

TEST_F(ShellCheck, OtherKeysDoNothingOnEitherForm) {
  const std::vector<std::string> ignored = {
      "0",        "5",         "9",          " ",         "q",         "Q",        "Z",
      "y",        "N",         "n",          "e",         "'",         "+",        "-",
      "\t",       "\b",        "\n",         "\x7f",      key::up(),   key::down(),
      key::left(), key::right(), key::home(), key::end(), key::pgUp(), key::pgDn(),
      key::ins(), key::del(),  key::fn(1),   key::fn(10), key::scan(50) /* Alt-M */,
      key::scan(23) /* Alt-I */, key::scan(45) /* Alt-X */};
  fresh();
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

// P: the splash stays on the screen when the program cannot be started, then the fatal stop.
TEST_F(ShellCheck, HandOffSplashThenMissingProgram) {
  fresh();
  std::string marker = h.file("KT1033.CXX");
  h.markMissing("KT777o");
  h.type("p");
  ASSERT_EQ(h.escaped(), "");
  Picture splash(attr(0, 0));
  for (int r = 9; r <= 16; ++r) splash.put(r, 20, std::string(40, ' '), attr(11, 1));
  for (int r = 9; r <= 16; ++r) {
    splash.put(r, 20, chr(186), attr(14, 0));
    splash.put(r, 60, chr(186), attr(14, 0));
  }
  splash.put(8, 20, chr(201) + rep(39, 205) + chr(187), attr(14, 1));
  splash.put(17, 20, chr(200) + rep(39, 205) + chr(188), attr(14, 1));
  splash.put(9, 24, "PAYMENT LOG / (Post Amortization)", attr(11, 1));
  splash.put(11, 24, " Name of Data file? [........]", attr(11, 1));
  splash.put(21, 27, " <Enter> or <Esc> - to Quit ", attr(11, 0));
  splash.put(23, 20, "(Hit apostrophe (') for last file worked)", attr(7, 0));
  // The failure is written on a new line below row 23: the line end on row 24 scrolls once.
  splash.scrollUp();
  EXPECT_EQ(splash.diff(h, 1, 22), "");
  EXPECT_EQ(h.at(23, 1, 40), "File not found in ktmain starting KT777o");
  EXPECT_EQ(h.at(24, 1, 31), "Hit any key to return to system");
  std::string all;
  for (int r = 1; r <= 25; ++r) all += h.row(r) + "\n";
  EXPECT_NE(all.find("File not found"), std::string::npos) << all;
  EXPECT_NE(all.find("Hit any key to return to system"), std::string::npos) << all;
  EXPECT_FALSE(h.ended());
  h.type("k");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_EQ(h.file("KT1033.CXX"), marker);
  expectInstalledFilesUntouched();
}

// P and back, with the control files' bytes after every step.
TEST_F(ShellCheck, PaymentLogRoundTripFileByFile) {
  h.installControlFiles();
  h.removeFile("kt1036.cxx");
  h.writeFile("KT1036.CXX", line("SMITH"));
  h.start("ktmain");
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
  menu.put(25, 1, std::string(80, ' '), attr(0, 0));
  EXPECT_EQ(menu.diff(h, 1, 25), "");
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

// Row 25 keeps "Press any key to continue..." on the screens of the features too.
TEST_F(ShellCheck, RowTwentyFiveOutlivesTheInformationScreen) {
  fresh();
  h.type("I ");
  h.type("M");
  EXPECT_EQ(h.at(25, 28, 28), kPressAnyKey);
  EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
  EXPECT_EQ(h.attr(24, 1), attr(11, 0)) << "M clears in 11 on 0";
}

// Every file the shell needs, missing at the moment it is needed.
struct Missing {
  const char* name;
  const char* before;  // keys typed before the file goes
  const char* keys;    // keys that make the program need it
  bool markerAfter;    // KT1033.CXX exists after the stop
};
class MissingFile : public ShellCheck, public ::testing::WithParamInterface<Missing> {};

TEST_P(MissingFile, StopsWithFileNotFound) {
  const auto& m = GetParam();
  h.installControlFiles();
  bool atStart = std::string(m.before).empty() && std::string(m.keys).empty();
  if (atStart) h.removeFile(m.name);
  h.start("ktmain");
  if (!atStart) {
    h.type(m.before);
    h.removeFile(m.name);
    h.type(m.keys);
  }
  ASSERT_EQ(h.escaped(), "");
  std::string all;
  for (int r = 1; r <= 25; ++r) all += h.row(r) + "\n";
  EXPECT_NE(all.find("File not found"), std::string::npos) << all;
  std::string upper = all;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  EXPECT_NE(upper.find(m.name), std::string::npos) << "the place names the file\n" << all;
  EXPECT_NE(all.find("Hit any key to return to system"), std::string::npos) << all;
  EXPECT_FALSE(h.ended());
  h.type(" ");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.hasFile("KT1033.CXX"), m.markerAfter);
  if (std::string(m.name) != "KT1034.CXX") {
    // Only the exit's own first step writes the flag, and it writes 2.
    EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  } else {
    EXPECT_FALSE(h.hasFile("KT1034.CXX"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MissingFile,
    ::testing::Values(Missing{"KT1035.CXX", "", "", false}, Missing{"KT1034.CXX", "", "", false},
                      Missing{"KT1032.CXX", "", "", true},
                      Missing{"KT1032.CXX", "I", " ", true},
                      Missing{"KT1035.CXX", "I", " ", true},
                      Missing{"KT1032.CXX", "", "m", true},
                      Missing{"KT1030.CXX", "", "a", true},
                      Missing{"KT1031.CXX", "", "A", true},
                      Missing{"KT1033.CXX", "", "x", false}));

// A control file that holds no item at all cannot be read.
TEST_F(ShellCheck, EmptyReturnFlagFileIsInputPastEnd) {
  h.installControlFiles();
  h.writeFile("KT1034.CXX", "");
  h.start("ktmain");
  std::string all;
  for (int r = 1; r <= 25; ++r) all += h.row(r);
  EXPECT_NE(all.find("Input past end of file"), std::string::npos) << all;
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  h.type("\r");
  EXPECT_TRUE(h.ended());
}

// Control files spelled in lower case on disk keep their spelling when rewritten or deleted.
TEST_F(ShellCheck, LowerCaseFilesKeepTheirNames) {
  for (const char* n : {"kt1030.cxx", "kt1031.cxx", "kt1032.cxx", "kt1035.cxx", "kt1036.cxx"})
    h.writeFile(n, line(""));
  h.writeFile("kt1034.cxx", line(" 2 "));
  h.writeFile("kt1033.cxx", line("whatever"));
  h.start("ktmain");
  ASSERT_EQ(h.escaped(), "");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
  EXPECT_EQ(h.file("kt1033.cxx").size(), 8u);
  h.type("P");
  ASSERT_EQ(h.program(), "kt777o");
  EXPECT_EQ(h.file("kt1034.cxx"), line(" 1 "));
  EXPECT_FALSE(h.hasFile("KT1034.CXX"));
  h.type("\r");
  h.type("X");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.file("kt1034.cxx"), line(" 2 "));
  EXPECT_FALSE(h.hasFile("KT1034.CXX"));
  EXPECT_FALSE(h.hasFile("kt1033.cxx"));
  std::vector<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(h.dir()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"kt1030.cxx", "kt1031.cxx", "kt1032.cxx",
                                             "kt1034.cxx", "kt1035.cxx", "kt1036.cxx"}));
}

// kt777o on its own: after an exit of ktmain it finds no marker and ends without a trace.
TEST_F(ShellCheck, PaymentLogWithAnotherMarkerEndsSilently) {
  h.installControlFiles();
  h.writeFile("KT1033.CXX", line("KTMRK?"));
  h.start("kt777o");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), line(" 2 "));
  EXPECT_EQ(h.file("KT1033.CXX"), line("KTMRK?"));
  expectInstalledFilesUntouched();
  Picture untouched(7);
  EXPECT_EQ(untouched.diff(h, 1, 25), "") << "the screen is left as it was";
}

}  // namespace
