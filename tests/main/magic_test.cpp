// A visit to Mortgage 'Magic': analyses of one loan after another through the choice line,
// Another noting each result and clearing what the next analysis rewrites, New starting the
// whole program over, Quit back to the main menu.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "console/keys.h"
#include "tests/main/magic_fixture.h"

namespace kt::test {
namespace {

namespace key = console::key;

class MagicVisit : public MagicFixture {};

enum class Way { kAnother, kNew, kQuit };

class ChoiceKey : public MagicVisit, public ::testing::WithParamInterface<std::pair<std::string, Way>> {};

TEST_P(ChoiceKey, OtherKeysAreIgnoredAndThisOneGoesItsWay) {
  loan("45000", "15.5", "60");
  pay("1263.83");
  const std::string before = h.row(23);
  for (const std::string& other :
       {std::string("x"), std::string("7"), std::string(" "), std::string("1"), std::string("y"),
        key::up(), key::fn(1), std::string("\t"), std::string(1, key::kBackspace)}) {
    h.type(other);
    ASSERT_EQ(h.row(23), before);
  }
  EXPECT_EQ(h.at(23, 23, 36), kChoiceLine);
  EXPECT_EQ(h.at(18, 3, 5), "NOTE:");
  h.type(GetParam().first);
  switch (GetParam().second) {
    case Way::kAnother:
      EXPECT_EQ(h.at(23, 1, 80), blanks(80));
      EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1     1,283.28       47         4,629.28    12.52% │  "));
      expectCursor(4, 47);
      break;
    case Way::kNew:
      EXPECT_EQ(h.row(2), "                           Present " + blanks(45));
      EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
      EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
      for (int row : {4, 6, 7, 9, 18, 23}) EXPECT_EQ(h.row(row), blanks(80)) << row;
      expectCursor(5, 26);
      break;
    case Way::kQuit:
      EXPECT_EQ(h.at(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
      EXPECT_EQ(h.at(15, 26, 28), "  <I> - <I>nformation       ");
      EXPECT_EQ(h.at(10, 36, 7), "M E N U");
      EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
      EXPECT_EQ(h.at(4, 1, 80), blanks(80));
      break;
  }
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ChoiceKey,
    ::testing::Values(std::pair<std::string, Way>{"a", Way::kAnother}, std::pair<std::string, Way>{"A", Way::kAnother},
                      std::pair<std::string, Way>{"\r", Way::kAnother}, std::pair<std::string, Way>{"n", Way::kNew},
                      std::pair<std::string, Way>{"N", Way::kNew}, std::pair<std::string, Way>{"+", Way::kNew},
                      std::pair<std::string, Way>{"q", Way::kQuit}, std::pair<std::string, Way>{"Q", Way::kQuit},
                      std::pair<std::string, Way>{"\x1b", Way::kQuit}, std::pair<std::string, Way>{"-", Way::kQuit}));

// A negative principal: no payment pays it off earlier, so the refusal brings the choice up
// at once, and each key of it goes its way from there.
struct WayOut {
  const char* loan;  // principal, rate and term, each with its Enter
  const char* key;
  Way way;
};

class WayOutOfALoanWithoutAnEarlierPayoff : public MagicVisit,
                                            public ::testing::WithParamInterface<WayOut> {};

TEST_P(WayOutOfALoanWithoutAnEarlierPayoff, KeyGoesItsWay) {
  const WayOut& c = GetParam();
  h.type(std::string(c.loan) + "100\r");
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.at(4, 44, 10), blanks(10));
  EXPECT_EQ(h.at(23, 23, 36), kChoiceLine);
  expectNoNotANumber();
  h.type("x7 ");  // ignored
  EXPECT_EQ(h.at(23, 23, 36), kChoiceLine);
  h.type(c.key);
  switch (c.way) {
    case Way::kAnother:
      EXPECT_EQ(h.at(23, 1, 80), blanks(80));
      EXPECT_EQ(h.at(23, 23, 1), " ");
      EXPECT_EQ(h.attr(23, 23), attr(11, 0));
      EXPECT_EQ(h.at(2, 46, 8), "Proposed");
      EXPECT_EQ(h.at(5, 21, 14), "     -5,000.00");  // the same loan
      EXPECT_EQ(h.at(18, 1, 80), blanks(80));          // no result to note
      expectCursor(4, 47);
      h.type("100\r");  // refused again, and the way out offered again
      EXPECT_EQ(h.beeps(), 2);
      EXPECT_EQ(h.at(23, 23, 36), kChoiceLine);
      break;
    case Way::kNew:
      EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
      EXPECT_EQ(h.at(4, 1, 80), blanks(80));
      EXPECT_EQ(h.at(23, 1, 80), blanks(80));
      expectCursor(5, 26);
      h.type("100000\r10\r360\r1000\r");
      EXPECT_EQ(h.at(4, 40, 14), "      1,001.51");
      break;
    case Way::kQuit:
      EXPECT_EQ(h.at(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
      EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
      EXPECT_EQ(h.at(10, 36, 7), "M E N U");
      EXPECT_EQ(h.at(4, 1, 80), blanks(80));
      break;
  }
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, WayOutOfALoanWithoutAnEarlierPayoff,
                         ::testing::Values(WayOut{"-5000\r10\r360\r", "a", Way::kAnother},
                                           WayOut{"-5000\r10\r360\r", "\r", Way::kAnother},
                                           WayOut{"-5000\r10\r360\r", "N", Way::kNew},
                                           WayOut{"-5000\r10\r360\r", "+", Way::kNew},
                                           WayOut{"-5000\r10\r360\r", "q", Way::kQuit},
                                           WayOut{"-5000\r10\r360\r", "\x1b", Way::kQuit},
                                           WayOut{"-5000\r10\r12\r", "-", Way::kQuit}));

TEST_F(MagicVisit, AnotherClearsTheChangingFiguresAndNotesTheResult) {
  classicAnalysis();
  h.type("a");
  // The note went; the table stands in its place with the first result on row 18.
  expectNotedTable();
  EXPECT_EQ(notedRow(18), "    1     1,001.51      215       100,600.83    21.07%");
  EXPECT_EQ(h.attr(18, 26), attr(3, 0));
  EXPECT_EQ(h.at(18, 1, 3), blanks(3));
  EXPECT_EQ(h.at(19, 5, 73), blanks(73));
  EXPECT_EQ(h.at(21, 5, 73), blanks(73));
  // Proposed and Difference columns: only principal, rate and the "(-0-)" marks stay.
  for (int row : {4, 7, 9}) {
    EXPECT_EQ(h.at(row, 40, 18), blanks(18)) << row;
    EXPECT_EQ(h.at(row, 58, 1), chr(179)) << row;
    EXPECT_EQ(h.at(row, 59, 18), blanks(18)) << row;
  }
  EXPECT_EQ(h.at(5, 40, 14), "    100,000.00");
  EXPECT_EQ(h.at(6, 40, 14), "       10.000%");
  EXPECT_EQ(h.at(5, 69, 5), "(-0-)");
  EXPECT_EQ(h.at(11, 65, 12), blanks(12));
  EXPECT_EQ(h.at(9, 5, 30), "Total Interest:     215,925.77");
  // The summary box went under code 255 and the suggestions came back at column 15.
  for (int row : {11, 12, 15}) {
    EXPECT_EQ(h.at(row, 15, 50), rep(50, 255)) << row;
    EXPECT_EQ(h.at(row, 14, 1), " ") << row;
  }
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);
  EXPECT_EQ(h.at(14, 15, 60), blanks(13) + "   950" + blanks(12) + " 1,023" + blanks(14) + " 1,096" + blanks(3));
  EXPECT_EQ(h.attr(14, 30), attr(3, 0));
  EXPECT_EQ(h.at(23, 1, 80), blanks(80));
  EXPECT_EQ(h.at(2, 46, 8), "Proposed");
  expectCursor(4, 47);
  // Each clearing in the colour of its moment: the note's rows in the choice's 14 on 0, the
  // figures and the choice line in 11 on 0, the box's rows after the table's 3 on 0.
  EXPECT_EQ(h.attr(19, 2), attr(14, 0));
  EXPECT_EQ(h.attr(18, 80), attr(14, 0));
  for (auto [row, col] : {std::pair{23, 23}, {23, 62}, {4, 40}, {7, 57}, {9, 76}, {11, 68}})
    EXPECT_EQ(h.attr(row, col), attr(11, 0)) << row << "," << col;
  EXPECT_EQ(h.attr(4, 58), attr(11, 0));
  for (int row : {11, 12, 15}) EXPECT_EQ(h.attr(row, 40), attr(3, 0)) << row;
}

// Three analyses of one loan, the first of them whole in FirstAnalysis: Another covers the
// box with code 255, and the next analysis writes its box over that.
TEST_F(MagicVisit, ThreeAnalysesOfA250kLoanWholeScreens) {
  loan("250000", "6.75", "180");
  pay("2323");
  h.type("a");
  expectRows(h, {
      {2, "                           Present           Proposed          Difference       "},
      {3, "                     ─────────────────┬──────────────────┬─────────────────     "},
      {4, "    Payments equal:       2,212.27    │                  │                      "},
      {5, "         Principal:     250,000.00    │    250,000.00    │          (-0-)       "},
      {6, "  Percent Interest:         6.750%    │        6.750%    │          (-0-)       "},
      {7, "  Term (in months):            180    │                  │                      "},
      {8, "                     ─────────────────┼──────────────────┼─────────────────     "},
      {9, "    Total Interest:     148,209.26    │                  │                      "},
      {10, "                     ─────────────────┴──────────────────┴─────────────────     "},
      {13, "       Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts  "},
      {14, "                            2,396             2,580               2,764         "},
      {16, "   ┌─────────────────────────────────────────────────────────────────────────┐  "},
      {17, "   │                   Sample    Payment     Term          Savings    EOPAY  │  "},
      {18, "   │ Noted Results:       1     2,329.48      165        13,845.67     5.21% │  "},
      {19, "   │                                                                         │  "},
      {20, "   │                                                                         │  "},
      {21, "   │                                                                         │  "},
      {22, "   └─────────────────────────────────────────────────────────────────────────┘  "},
      {23, "                                                                                "},
  });
  for (int row : {11, 12, 15}) EXPECT_EQ(h.row(row), coveredBoxRow()) << row;
  EXPECT_EQ(h.attr(16, 4), attr(3, 0));
  EXPECT_EQ(h.attr(17, 24), attr(3, 0));
  EXPECT_EQ(h.attr(18, 6), attr(3, 0));
  EXPECT_EQ(h.attr(18, 26), attr(3, 0));
  EXPECT_EQ(h.attr(13, 20), attr(3, 0));
  EXPECT_EQ(h.attr(14, 28), attr(3, 0));
  EXPECT_EQ(h.attr(2, 46), attr(14, 0));
  expectCursor(4, 47);

  pay("2502");
  expectRows(h, {
      {4, "    Payments equal:       2,212.27    │      2,504.13    │         291.86       "},
      {7, "  Term (in months):            180    │           147    │           (33)       "},
      {9, "    Total Interest:     148,209.26    │    118,107.75    │    (30,101.51) *     "},
      {11, "              \u00a0SUMMARY ════════════════════════════════════════╗   SAVE ↑       "},
      {12, "              \u00a0║\u00a0\u00a0Pay-off is  2 years and  9 months early...\u00a0\u00a0\u00a0║                "},
      {13, "               ║  ..reducing interest charges by 20 percent.   ║                "},
      {14, "               ║  EXCESS OF PAYMENTS ANNUAL YIELD =    5.73%   ║                "},
      {15, "              \u00a0╚═══════════════════════════════════════════════╝                "},
      {18, "   │ Noted Results:       1     2,329.48      165        13,845.67     5.21% │  "},
      {19, "   │                                                                         │  "},
      {23, "                      Select: <A>nother, <N>ew, or <Q>uit                       "},
  });

  h.type("A");
  pay("2680");
  EXPECT_EQ(h.at(12, 19, 42), "Pay-off is  4 years early..." + rep(14, 255));
  h.type("\r");
  expectRows(h, {
      {13, "       Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts  "},
      {14, "                            2,949             3,133               3,317         "},
      {18, "   │ Noted Results:       1     2,329.48      165        13,845.67     5.21% │  "},
      {19, "   │                      2     2,504.13      147        30,101.51     5.73% │  "},
      {20, "   │                      3     2,688.37      132        43,344.23     6.27% │  "},
      {21, "   │                                                                         │  "},
  });
  for (int row : {11, 12, 15}) EXPECT_EQ(h.row(row), coveredBoxRow()) << row;
}

TEST_F(MagicVisit, QuitAndANewVisitShowTheNoteAgainAndStartTheTableAtOne) {
  classicAnalysis();
  h.type("a1000\ra");
  EXPECT_EQ(notedRow(19).substr(0, 5), "    2");
  h.type("1000\rq");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  h.type("m");
  EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
  classicAnalysis();
  expectSavingsNote();
  h.type("a");
  EXPECT_EQ(notedRow(18), "    1     1,001.51      215       100,600.83    21.07%");
  EXPECT_EQ(h.at(19, 5, 73), blanks(73));
}

TEST_F(MagicVisit, NewStartsOverWithEveryVariableReset) {
  classicAnalysis();
  h.type("a1000\rn");
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  loan("10000", "12", "12");
  // The first suggestion set at column 20 again.
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);
  EXPECT_EQ(h.at(14, 20, 14), blanks(8) + "   962");
  h.type("2000\r");
  expectSavingsNote();
  h.type("a");
  EXPECT_EQ(notedRow(18), "    1     2,060.40        5           359.86     6.14%");
  // Even the menu's own flag went: the redrawn menu has no heading.
  h.type("1000\rq");
  EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(h.at(10, 36, 7), blanks(7));
}

// After New the next visit from the menu starts like the first one, and the menu it returns
// to has its heading again.
TEST_F(MagicVisit, NewResetsTheVisitAndEvenTheMenuHeading) {
  loan("250000", "6.75", "180");
  pay("2323");
  h.type("a");
  pay("2502");
  h.type("+");
  loan("45000", "15.5", "60");
  EXPECT_EQ(h.at(14, 20, 55), "         1,172             1,262               1,352   ");
  pay("1245.19");
  EXPECT_EQ(h.at(18, 3, 5), "NOTE:");  // the note again after New
  h.type("\r");
  EXPECT_EQ(h.row(18), cp437("   │ Noted Results:       1     1,263.82       48         4,280.32    12.29% │  "));
  EXPECT_EQ(h.row(19), cp437("   │                                                                         │  "));
  EXPECT_EQ(h.at(13, 32, 2), "13");
  pay("1537.61");
  h.type("\x1b");
  // New cleared every flag of the program, the menu's "M E N U" heading with them.
  EXPECT_EQ(h.at(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  EXPECT_EQ(h.at(10, 36, 7), blanks(7));
  h.type("m");
  loan("45000", "15.5", "60");
  pay("1571");
  EXPECT_EQ(h.at(18, 3, 5), "NOTE:");
  h.type("a");
  EXPECT_EQ(h.at(18, 23, 5), "    1");
  pay("2192.62");
  h.type("q");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
}

}  // namespace
}  // namespace kt::test
