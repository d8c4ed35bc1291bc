// Mortgage 'Magic' through the whole program: the loan entry, the analysis screen, the
// summary, the savings note, the Noted Results table and the three ways on.
#include <gtest/gtest.h>

#include <string>

#include "console/keys.h"
#include "tests/main/magic_fixture.h"

using namespace magic_test;
namespace key = console::key;

namespace {

// A grid line from column 22 to 75 with `tee` at columns 39 and 58.
std::string gridLine(int tee) { return rep(17, 196) + chr(tee) + rep(18, 196) + chr(tee) + rep(17, 196); }

const char* const kFirstSet =
    "   Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts";
const char* const kSecondSet =
    "   Suggestions:    1/12 of 16 Pmts     1/12 of 17 Pmts     1/12 of 18 Pmts";
const char* const kThirdSet =
    "   Suggestions:    1/12 of 19 Pmts     1/12 of 20 Pmts     1/12 of 21 Pmts";

class MagicTest : public MagicFixture {};

TEST_F(MagicTest, LoanEntryStepByStep) {
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.at(2, 28, 8), "Present ");
  EXPECT_EQ(h.attr(2, 28), attr(14, 0));
  EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
  EXPECT_EQ(h.attr(5, 10), attr(11, 0));
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  EXPECT_EQ(h.attr(13, 30), attr(3, 0));
  expectCursor(5, 26);

  h.type("100000\r");
  EXPECT_EQ(h.at(5, 1, 34), "         Principal:     100,000.00");
  EXPECT_EQ(h.attr(5, 34), attr(11, 0));
  EXPECT_EQ(h.at(13, 19, 45), "    Enter interest rate as an integer...     ");
  EXPECT_EQ(h.attr(13, 23), attr(3, 0));
  EXPECT_EQ(h.at(6, 1, 31), "  Percent Interest?            ");
  expectCursor(6, 32);

  h.type("10\r");
  EXPECT_EQ(h.at(6, 1, 39), "  Percent Interest:        10.000%     ");
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
  EXPECT_EQ(h.attr(13, 63), attr(3, 0));
  EXPECT_EQ(h.at(7, 1, 30), "  Term (in months)?           ");
  expectCursor(7, 31);

  h.type("360\r");
  EXPECT_EQ(h.at(7, 1, 34), "  Term (in months):            360");
  EXPECT_EQ(h.at(4, 1, 34), "    Payments equal:         877.57");
  EXPECT_EQ(h.attr(4, 34), attr(11, 0));
  EXPECT_EQ(h.at(11, 19, 46), "Select any proposed (higher) payment amount...");
  EXPECT_EQ(h.attr(11, 19), attr(3, 0));
  // The first suggestions, at column 20, under the words of the label line.
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);
  EXPECT_EQ(h.attr(13, 5), attr(3, 0));
  EXPECT_EQ(h.at(14, 20, 55), blank(8) + "   950" + blank(12) + " 1,023" + blank(14) + " 1,096" + blank(3));
  EXPECT_EQ(h.attr(14, 30), attr(3, 0));
  // Then the proposed payment is asked for.
  EXPECT_EQ(h.at(2, 46, 8), "Proposed");
  EXPECT_EQ(h.attr(2, 46), attr(14, 0));
  expectCursor(4, 47);
}

TEST_F(MagicTest, ZeroPrincipalAndZeroTermAreClearedWithoutAWord) {
  h.type("0\r");
  expectCursor(5, 26);
  EXPECT_EQ(h.at(5, 27, 23), blank(23));
  EXPECT_EQ(h.at(5, 19, 1), "?");
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  h.type("-5000\r10\r0\r");
  EXPECT_EQ(h.at(5, 19, 16), ":      -5,000.00");
  expectCursor(7, 31);
  EXPECT_EQ(h.at(7, 8, 40), "(in months)?           " + blank(17));
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
  h.type("360\r");
  EXPECT_EQ(h.at(4, 1, 34), "    Payments equal:         -43.88");
  EXPECT_EQ(h.beeps(), 0);
}

struct RefusedRate {
  const char* typed;
  int col;              // where the message stands on row 13 (0: none)
  const char* message;
};

class RateRefusal : public MagicTest, public ::testing::WithParamInterface<RefusedRate> {};

TEST_P(RateRefusal, IsClearedAndAskedAgain) {
  const RefusedRate c = GetParam();
  h.type(std::string("100000\r") + c.typed + "\r");
  expectCursor(6, 32);
  EXPECT_EQ(h.at(6, 1, 47), "  Percent Interest?            " + blank(16));
  if (c.col) {
    EXPECT_EQ(h.at(13, c.col, static_cast<int>(std::string(c.message).size())), c.message);
    EXPECT_EQ(h.attr(13, c.col), attr(11, 0));
  } else {
    EXPECT_EQ(h.at(13, 23, 36), "Enter interest rate as an integer...");
    EXPECT_EQ(h.attr(13, 23), attr(3, 0));
  }
  h.type("98.999\r");
  EXPECT_EQ(h.at(6, 19, 16), ":        98.999%");
  EXPECT_EQ(h.at(13, 19, 45), "Enter the length of the contract in months...");
}

INSTANTIATE_TEST_SUITE_P(
    Rates, RateRefusal,
    ::testing::Values(RefusedRate{"99", 23, "as an integer and decimal fraction..."},
                      RefusedRate{"1500", 23, "as an integer and decimal fraction..."},
                      RefusedRate{".085", 43, "as an integer..."},
                      RefusedRate{"0.999", 43, "as an integer..."},
                      RefusedRate{"0", 0, ""},
                      RefusedRate{"-1e-20", 0, ""}));  // 1 + r/1200 is 1: the rate counts as 0

TEST_F(MagicTest, AcceptedRatesThroughTheirPicture) {
  for (auto [typed, shown] : {std::pair{"8.5", "        8.500%"}, {"1", "        1.000%"},
                              {"-7.25", "       -7.250%"}}) {
    Harness run;
    run.installControlFiles();
    run.start();
    run.type(std::string("m100000\r") + typed + "\r");
    EXPECT_EQ(run.at(6, 21, 14), shown) << typed;
    EXPECT_EQ(run.at(6, 19, 1), ":") << typed;
  }
}

TEST_F(MagicTest, AnalysisOfTheClassicLoan) {
  classicAnalysis();
  // Proposed column and the difference of the payments.
  EXPECT_EQ(h.at(4, 40, 14), "      1,001.51");
  EXPECT_EQ(h.at(5, 40, 14), "    100,000.00");
  EXPECT_EQ(h.at(6, 40, 14), "       10.000%");
  EXPECT_EQ(h.at(7, 40, 14), "           215");
  EXPECT_EQ(h.at(4, 64, 11), "    123.94 ");
  EXPECT_EQ(h.attr(4, 73), attr(11, 0));
  // Months and interest saved in parentheses that hug the figures.
  EXPECT_EQ(h.at(7, 68, 6), " (145)");
  EXPECT_EQ(h.at(9, 5, 30), "Total Interest:     215,925.77");
  EXPECT_EQ(h.at(9, 40, 14), "    115,324.93");
  EXPECT_EQ(h.at(9, 59, 15), "   (100,600.83)");
  EXPECT_EQ(h.at(5, 69, 5), "(-0-)");
  EXPECT_EQ(h.at(6, 69, 5), "(-0-)");
  // The grid and its marks.
  EXPECT_EQ(h.at(3, 22, 54), gridLine(194));
  EXPECT_EQ(h.at(8, 22, 54), gridLine(197));
  EXPECT_EQ(h.at(10, 22, 54), gridLine(193));
  for (int row = 4; row <= 9; ++row) {
    if (row == 8) continue;
    EXPECT_EQ(h.at(row, 39, 1), chr(179)) << row;
    EXPECT_EQ(h.at(row, 58, 1), chr(179)) << row;
  }
  EXPECT_EQ(h.attr(3, 22), attr(11, 0));
  EXPECT_EQ(h.attr(8, 75), attr(11, 0));
  EXPECT_EQ(h.at(9, 75, 1), "*");
  EXPECT_EQ(h.attr(9, 75), attr(27, 0));
  EXPECT_EQ(h.at(11, 68, 6), "SAVE " + chr(24));
  EXPECT_EQ(h.attr(11, 73), attr(15, 0));
  EXPECT_EQ(h.at(2, 28, 46), "Present           Proposed          Difference");
  EXPECT_EQ(h.attr(2, 64), attr(14, 0));
  // The summary box and its three lines.
  EXPECT_EQ(h.at(11, 16, 49), "SUMMARY " + rep(40, 205) + chr(187));
  EXPECT_EQ(h.at(15, 16, 49), chr(200) + rep(47, 205) + chr(188));
  for (int row = 12; row <= 14; ++row) {
    EXPECT_EQ(h.at(row, 16, 1), chr(186)) << row;
    EXPECT_EQ(h.at(row, 64, 1), chr(186)) << row;
  }
  EXPECT_EQ(h.attr(11, 16), attr(14, 0));
  EXPECT_EQ(h.attr(15, 64), attr(14, 0));
  EXPECT_EQ(h.at(12, 17, 47), "  Pay-off is 12 years and  1 month early...    ");
  EXPECT_EQ(h.attr(12, 19), attr(11, 0));
  EXPECT_EQ(h.at(13, 19, 42), "..reducing interest charges by 47 percent.");
  EXPECT_EQ(h.attr(13, 19), attr(11, 0));
  EXPECT_EQ(h.at(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =   21.07%");
  EXPECT_EQ(h.attr(14, 19), attr(15, 0));
  // No suggestions left; the note under the first analysis; the choice.
  EXPECT_EQ(h.at(13, 5, 11), blank(11));
  expectSavingsNote();
  EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  for (int col : {32, 43, 53}) EXPECT_EQ(h.attr(23, col), attr(15, 0)) << col;
  EXPECT_EQ(h.attr(23, 23), attr(11, 0));
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.screen().foreground(), 14);
  expectNoNotANumber();
}

TEST_F(MagicTest, PayoffWithinAYearHasNoYearsFactor) {
  loan("10000", "12", "12");
  EXPECT_EQ(h.at(4, 1, 34), "    Payments equal:         888.49");
  h.type("2000\r");
  EXPECT_EQ(h.at(4, 40, 14), "      2,060.40");
  EXPECT_EQ(h.at(7, 40, 14), "             5");
  EXPECT_EQ(h.at(4, 64, 11), "  1,171.91 ");
  EXPECT_EQ(h.at(7, 68, 6), "   (7)");
  EXPECT_EQ(h.at(9, 5, 30), "Total Interest:         661.85");
  EXPECT_EQ(h.at(9, 40, 14), "        301.99");
  EXPECT_EQ(h.at(9, 59, 15), "       (359.86)");
  EXPECT_EQ(h.at(12, 17, 47), "  Pay-off is  7 months early..." + blank(16));
  EXPECT_EQ(h.at(13, 19, 42), "..reducing interest charges by 54 percent.");
  EXPECT_EQ(h.at(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =    6.14%");
}

struct Sentence {
  const char* payment;  // typed for 100,000 at 10 % for 360 months
  const char* months;   // the months saved as row 7 shows them, "(" included
  const char* text;     // at 12, 19; "" for none
};

class PayoffSentence : public MagicTest, public ::testing::WithParamInterface<Sentence> {};

TEST_P(PayoffSentence, FollowsTheYearsAndMonthsEarly) {
  const Sentence c = GetParam();
  loan("100000", "10", "360");
  h.type(std::string(c.payment) + "\r");
  EXPECT_EQ(h.at(7, 68, 6), c.months);
  const std::string text = c.text;
  EXPECT_EQ(h.at(12, 17, 47), "  " + text + blank(45 - static_cast<int>(text.size())));
  expectNoNotANumber();
}

INSTANTIATE_TEST_SUITE_P(
    MonthsSaved, PayoffSentence,
    ::testing::Values(Sentence{"877.78", "   (1)", "Pay-off is  1 month early..."},
                      Sentence{"882.27", "  (12)", "Pay-off is  1 year early..."},
                      Sentence{"882.70", "  (13)", "Pay-off is  1 year and  1 month early..."},
                      Sentence{"883.14", "  (14)", "Pay-off is  1 year and  2 months early..."},
                      Sentence{"887.73", "  (24)", "Pay-off is  2 years early..."},
                      Sentence{"888.70", "  (26)", "Pay-off is  2 years and  2 months early..."},
                      Sentence{"1000", " (145)", "Pay-off is 12 years and  1 month early..."},
                      Sentence{"1100", " (190)", "Pay-off is 15 years and 10 months early..."}));

// The typed amount, less a cent, is the exact level payment: the balance is not yet 0 after
// the twelfth payment, so no month is saved.
TEST_F(MagicTest, NoMonthSavedShowsNoSentenceAndNoYield) {
  loan("10000", "12", "12");
  h.type("888.497886783193\r");
  EXPECT_EQ(h.at(7, 40, 14), "            12");
  EXPECT_EQ(h.at(7, 68, 6), "   (0)");
  EXPECT_EQ(h.at(4, 64, 11), "      0.00 ");
  EXPECT_EQ(h.at(9, 59, 15), "         (0.00)");
  EXPECT_EQ(h.at(12, 17, 47), blank(47));
  EXPECT_EQ(h.at(13, 19, 42), "..reducing interest charges by  0 percent.");
  EXPECT_EQ(h.at(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =    0.00%");
  expectNoNotANumber();
}

struct Parentheses {
  const char* principal;
  const char* rate;
  const char* term;
  const char* payment;
  const char* months;  // 7, 68 to 73
  const char* saved;   // 9, 59 to 73; nullptr: not looked at
};

class SavedParentheses : public MagicTest, public ::testing::WithParamInterface<Parentheses> {};

TEST_P(SavedParentheses, HugTheFigureByItsSize) {
  const Parentheses c = GetParam();
  loan(c.principal, c.rate, c.term);
  h.type(std::string(c.payment) + "\r");
  EXPECT_EQ(h.at(7, 68, 6), c.months);
  if (c.saved) {
    EXPECT_EQ(h.at(9, 59, 15), c.saved);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SavedParentheses,
    ::testing::Values(Parentheses{"1000", "12", "12", "90", "   (1)", "         (5.19)"},
                      Parentheses{"1000", "12", "12", "100", "   (2)", "        (10.36)"},
                      Parentheses{"25000", "9", "60", "600", "  (10)", "     (1,065.20)"},
                      Parentheses{"100000", "10", "360", "1100", " (190)", "   (128,548.66)"},
                      Parentheses{"5000000", "10", "360", "60000", " (218)", "  7,249,137.17)"},
                      Parentheses{"100000", "10", "2000", "1000", "(1785)", nullptr},
                      Parentheses{"100000", "10", "20000", "1000", "19785)", nullptr},
                      // Negative figures: the "(" stands before the minus sign.
                      Parentheses{"100000", "-5", "360", "200", "  (91)", "   (-11,117.29)"},
                      Parentheses{"10000", "12", "-12", "2000", " (-17)", "      (-840.14)"},
                      Parentheses{"10000", "12", "-3", "2000", "  (-8)", nullptr},
                      Parentheses{"100000", "10", "-200", "1000", "(-415)", nullptr},
                      Parentheses{"100000", "10", "-2000", "1000", "-2215)", nullptr}));

// A rejected entry is the console's: "Redo from start" on the row below the typing, the prompt
// again at the start of the next row, and the loan's screen left as it is under them.
TEST_F(MagicTest, RedoFromStartAtThePaymentEntryStandsWhereTheConsolePutsIt) {
  loan("100000", "10", "360");
  h.type("1,000\r");
  EXPECT_EQ(h.at(4, 45, 8), "  1,000 ");
  EXPECT_EQ(h.at(5, 1, 34), "Redo from startpal:     100,000.00");
  EXPECT_EQ(h.at(6, 1, 3), "  P");  // the prompt of two blanks, nothing typed yet
  expectCursor(6, 3);
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);  // still waiting for a payment
  EXPECT_EQ(h.beeps(), 0);
  h.type("1000\r");
  EXPECT_EQ(h.at(6, 1, 19), "  1000ent Interest:");
  EXPECT_EQ(h.at(4, 40, 14), "      1,001.51");
  EXPECT_EQ(h.at(9, 59, 15), "   (100,600.83)");
  EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
}

TEST_F(MagicTest, RedoFromStartAtThePrincipalEntryStandsWhereTheConsolePutsIt) {
  h.type("$100\r");
  EXPECT_EQ(h.at(6, 1, 15), "Redo from start");
  expectCursor(7, 1);
  h.type("100000\r");
  EXPECT_EQ(h.at(5, 1, 34), "         Principal:     100,000.00");
  EXPECT_EQ(h.at(6, 1, 31), "  Percent Interest?            ");
  expectCursor(6, 32);
}

TEST_F(MagicTest, AnotherClearsTheChangingFiguresAndNotesTheResult) {
  classicAnalysis();
  h.type("a");
  // The note went; the table stands in its place with the first result on row 18.
  expectNotedTable();
  EXPECT_EQ(notedRow(18), "    1     1,001.51      215       100,600.83    21.07%");
  EXPECT_EQ(h.attr(18, 26), attr(3, 0));
  EXPECT_EQ(h.at(18, 1, 3), blank(3));
  EXPECT_EQ(h.at(19, 5, 73), blank(73));
  EXPECT_EQ(h.at(21, 5, 73), blank(73));
  // Proposed and Difference columns: only principal, rate and the "(-0-)" marks stay.
  for (int row : {4, 7, 9}) {
    EXPECT_EQ(h.at(row, 40, 18), blank(18)) << row;
    EXPECT_EQ(h.at(row, 58, 1), chr(179)) << row;
    EXPECT_EQ(h.at(row, 59, 18), blank(18)) << row;
  }
  EXPECT_EQ(h.at(5, 40, 14), "    100,000.00");
  EXPECT_EQ(h.at(6, 40, 14), "       10.000%");
  EXPECT_EQ(h.at(5, 69, 5), "(-0-)");
  EXPECT_EQ(h.at(11, 65, 12), blank(12));
  EXPECT_EQ(h.at(9, 5, 30), "Total Interest:     215,925.77");
  // The summary box went under code 255 and the suggestions came back at column 15.
  for (int row : {11, 12, 15}) {
    EXPECT_EQ(h.at(row, 15, 50), rep(50, 255)) << row;
    EXPECT_EQ(h.at(row, 14, 1), " ") << row;
  }
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);
  EXPECT_EQ(h.at(14, 15, 60), blank(13) + "   950" + blank(12) + " 1,023" + blank(14) + " 1,096" + blank(3));
  EXPECT_EQ(h.attr(14, 30), attr(3, 0));
  EXPECT_EQ(h.at(23, 1, 80), blank(80));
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

TEST_F(MagicTest, NotedRowsCycleAndTheSuggestionSetFollowsTheCount) {
  loan("100000", "10", "360");
  const char* const sets[] = {kFirstSet, kFirstSet, kSecondSet, kSecondSet, kSecondSet, kThirdSet};
  for (int n = 1; n <= 6; ++n) {
    h.type("1000\ra");
    EXPECT_EQ(h.at(13, 5, 74), sets[n - 1]) << "after " << n;
  }
  EXPECT_EQ(h.at(14, 28, 6), " 1,388");
  EXPECT_EQ(h.at(14, 46, 6), " 1,462");
  EXPECT_EQ(h.at(14, 66, 6), " 1,535");
  // Samples 5 and 6 overwrote rows 18 and 19; 3 and 4 remain.
  const std::string rest = "     1,001.51      215       100,600.83    21.07%";
  EXPECT_EQ(notedRow(18), "    5" + rest);
  EXPECT_EQ(notedRow(19), "    6" + rest);
  EXPECT_EQ(notedRow(20), "    3" + rest);
  EXPECT_EQ(notedRow(21), "    4" + rest);
  expectNotedTable();
}

TEST_F(MagicTest, FiveAnothersLeaveSamplesFiveTwoThreeFour) {
  loan("100000", "10", "360");
  for (const char* payment : {"1000", "950", "1023", "1096", "1000"}) h.type(std::string(payment) + "\ra");
  EXPECT_EQ(h.at(13, 5, 74), kSecondSet);
  EXPECT_EQ(h.at(14, 28, 6), " 1,169");
  EXPECT_EQ(h.at(14, 46, 6), " 1,242");
  EXPECT_EQ(h.at(14, 66, 6), " 1,315");
  EXPECT_EQ(notedRow(18).substr(0, 5), "    5");
  EXPECT_EQ(notedRow(19).substr(0, 5), "    2");
  EXPECT_EQ(notedRow(20).substr(0, 5), "    3");
  EXPECT_EQ(notedRow(21).substr(0, 5), "    4");
  EXPECT_EQ(notedRow(18), "    5     1,001.51      215       100,600.83    21.07%");
}

// The table keeps 32-bit copies: at this size the saving's cents differ from the grid's.
TEST_F(MagicTest, NotedFiguresAreThirtyTwoBitCopies) {
  loan("100000", "10", "360");
  h.type("1388\r");
  EXPECT_EQ(h.at(9, 59, 15), "   (162,798.01)");
  h.type("a");
  EXPECT_EQ(notedRow(18), "    1     1,392.07      110       162,798.02    31.38%");
}

// Beyond the 32-bit range a noted copy has no figure: the overflow marker stands instead.
TEST_F(MagicTest, NotedSavingsBeyondThirtyTwoBitsShowTheOverflowMarker) {
  loan("100000", "10", "1e300");
  h.type("1000\ra");
  EXPECT_EQ(notedRow(18).substr(0, 33), "    1     1,001.51      215      ");
  EXPECT_EQ(notedRow(18).substr(33, 6), " % INF");
  EXPECT_EQ(h.escaped(), "");
}

struct ChoiceKeys {
  const char* key;
  const char* where;  // "another", "new" or "menu"
};

class Choice : public MagicTest, public ::testing::WithParamInterface<ChoiceKeys> {};

TEST_P(Choice, KeyGoesItsWay) {
  classicAnalysis();
  h.type(std::string("x7 ") + key::up() + key::fn(1));  // ignored
  EXPECT_EQ(h.at(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  h.type(GetParam().key);
  const std::string where = GetParam().where;
  if (where == "another") {
    EXPECT_EQ(notedRow(18), "    1     1,001.51      215       100,600.83    21.07%");
    expectCursor(4, 47);
  } else if (where == "new") {
    EXPECT_EQ(h.at(5, 1, 19), "         Principal?");
    EXPECT_EQ(h.at(2, 28, 8), "Present ");
    EXPECT_EQ(h.at(18, 1, 80), blank(80));
    EXPECT_EQ(h.at(4, 1, 80), blank(80));
    expectCursor(5, 26);
  } else {
    EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
    EXPECT_EQ(h.at(15, 26, 28), "  <I> - <I>nformation       ");
    EXPECT_EQ(h.at(4, 1, 80), blank(80));
  }
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Choice,
    ::testing::Values(ChoiceKeys{"a", "another"}, ChoiceKeys{"A", "another"},
                      ChoiceKeys{"\r", "another"}, ChoiceKeys{"n", "new"}, ChoiceKeys{"N", "new"},
                      ChoiceKeys{"+", "new"}, ChoiceKeys{"q", "menu"}, ChoiceKeys{"Q", "menu"},
                      ChoiceKeys{"\x1b", "menu"}, ChoiceKeys{"-", "menu"}));

TEST_F(MagicTest, QuitAndANewVisitShowTheNoteAgainAndStartTheTableAtOne) {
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
  EXPECT_EQ(h.at(19, 5, 73), blank(73));
}

TEST_F(MagicTest, NewStartsOverWithEveryVariableReset) {
  classicAnalysis();
  h.type("a1000\rn");
  EXPECT_EQ(h.at(13, 30, 24), "Enter amount financed...");
  loan("10000", "12", "12");
  // The first suggestion set at column 20 again.
  EXPECT_EQ(h.at(13, 5, 74), kFirstSet);
  EXPECT_EQ(h.at(14, 20, 14), blank(8) + "   962");
  h.type("2000\r");
  expectSavingsNote();
  h.type("a");
  EXPECT_EQ(notedRow(18), "    1     2,060.40        5           359.86     6.14%");
  // Even the menu's own flag went: the redrawn menu has no heading.
  h.type("1000\rq");
  EXPECT_EQ(h.at(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(h.at(10, 36, 7), blank(7));
}

TEST_F(MagicTest, EveryEntryReadsItsControlFile) {
  h.removeFile("KT1032.CXX");
  classicAnalysis();  // this visit read it before it went
  h.type("n");
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = h.row(row).rfind("File not found in ktmain", 0) == 0;
  EXPECT_TRUE(found);
  h.type("k");
  EXPECT_TRUE(h.ended());
}

TEST(MagicVisit, MissingControlFileStopsTheEntry) {
  Harness h;
  h.installControlFiles();
  h.start();
  h.removeFile("KT1032.CXX");
  h.type("m");
  bool found = false;
  for (int row = 1; row <= 24 && !found; ++row)
    found = h.row(row).rfind("File not found in ktmain", 0) == 0;
  EXPECT_TRUE(found);
  EXPECT_EQ(h.at(5, 1, 19), blank(19));
}

}  // namespace
