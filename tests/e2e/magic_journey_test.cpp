// Mortgage 'Magic' in the real ktmain on a terminal: a loan, an analysis, Another, New with a
// second loan, Quit to the menu, and the exit with the terminal restored.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/e2e_checks.h"

namespace {

using e2e::ScreenDump;
using e2e::Journey;
using e2e::TmuxSession;
using e2e::attr;

// The first suggestions under their words: columns 28-33, 46-51 and 66-71.
const std::string kFirstFigures =
    "   950" + std::string(12, ' ') + " 1,023" + std::string(14, ' ') + " 1,096";

// One session runs from start to exit, and each check relies on what the earlier steps left on the
// screen, so a step cannot be moved or dropped alone. The three numbers given to text are a row, a
// first column and a width, not an end column.
TEST(MagicJourney, AnalysisAnotherNewQuitAndExit) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));

  auto d = j.text("m");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(5, 1, 19), "         Principal?");
  EXPECT_EQ(d.text(13, 30, 24), "Enter amount financed...");
  EXPECT_EQ(d.border, 12);
  EXPECT_EQ(d.row, 5);
  EXPECT_EQ(d.col, 26);
  EXPECT_TRUE(d.cursorShown);

  j.line("100000");
  j.line("10");
  d = j.line("360");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(4, 1, 34), "    Payments equal:         877.57");
  EXPECT_EQ(d.text(5, 1, 34), "         Principal:     100,000.00");
  EXPECT_EQ(d.text(6, 1, 34), "  Percent Interest:        10.000%");
  EXPECT_EQ(d.text(7, 1, 34), "  Term (in months):            360");
  EXPECT_EQ(d.text(13, 5, 74),
            "   Suggestions:    1/12 of 13 Pmts     1/12 of 14 Pmts     1/12 of 15 Pmts");
  // The figures lose their cents instead of being rounded: 877.57 x 13 / 12 is 950.70 and shows as
  // 950, and 877.57 x 15 / 12 is 1,096.96 and shows as 1,096.
  EXPECT_EQ(d.text(14, 28, 44), kFirstFigures);
  EXPECT_EQ(d.row, 4);
  EXPECT_EQ(d.col, 47);
  e2e::expectPaneShows(s, d);

  d = j.line("1000");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(2, 28, 46), "Present           Proposed          Difference");
  EXPECT_EQ(d.text(3, 22, 54), "─────────────────┬──────────────────┬─────────────────");
  // The proposal is not the 1000 typed. That amount would take about 215.9 months, the term is cut
  // to 215, and 1,001.51 is the level payment that clears the loan in exactly 215.
  EXPECT_EQ(d.text(4, 40, 14), "      1,001.51");
  EXPECT_EQ(d.text(4, 64, 10), "    123.94");
  EXPECT_EQ(d.text(5, 58, 16), "│          (-0-)");
  EXPECT_EQ(d.text(7, 40, 34), "           215    │          (145)");
  // The totals come from unrounded payments: 360 x 877.57 less the principal would give
  // 215,925.20. The difference is likewise not taken from the printed figures, which would give
  // 100,600.84.
  EXPECT_EQ(d.text(9, 5, 69),
            "Total Interest:     215,925.77    │    115,324.93    │   (100,600.83)");
  EXPECT_EQ(d.text(9, 75, 1), "*");
  EXPECT_EQ(d.attr(9, 75), attr(27, 0));
  EXPECT_EQ(d.text(11, 16, 58), "SUMMARY ════════════════════════════════════════╗   SAVE ↑");
  // 360 - 215 is 145 months, or 12 x 12 + 1. The 47 percent on the next row is 100,600.83 /
  // 215,925.77, or 46.6, rounded.
  EXPECT_EQ(d.text(12, 19, 42), "Pay-off is 12 years and  1 month early... ");
  EXPECT_EQ(d.text(13, 19, 42), "..reducing interest charges by 47 percent.");
  // The yield is the interest saved over the extra money paid, per year: 100,600.83 / (123.94 x
  // 215) is 3.775, and divided by 215 / 12 years it gives 21.07%.
  EXPECT_EQ(d.text(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =   21.07%");
  EXPECT_EQ(d.text(18, 3, 61), "NOTE:  Before placing your savings in a bank, investigate the");
  EXPECT_EQ(d.text(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  EXPECT_EQ(d.attr(23, 32), attr(15, 0));
  e2e::expectPaneShows(s, d);

  d = j.text("a");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(17, 24, 52), "Sample    Payment     Term          Savings    EOPAY");
  // Another notes the finished sample where the NOTE stood, and keeps the loan and its suggestions
  // while the proposal and the prompt are blanked.
  EXPECT_EQ(d.text(18, 23, 54), "    1     1,001.51      215       100,600.83    21.07%");
  EXPECT_EQ(d.text(19, 5, 73), std::string(73, ' '));
  EXPECT_EQ(d.text(14, 28, 44), kFirstFigures);
  EXPECT_EQ(d.text(4, 40, 14), std::string(14, ' '));
  EXPECT_EQ(d.text(23, 23, 36), std::string(36, ' '));
  EXPECT_EQ(d.row, 4);
  EXPECT_EQ(d.col, 47);
  e2e::expectPaneShows(s, d);

  d = j.line("1023");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  // The second analysis is not in the table yet; a sample is noted when Another is chosen, and New
  // comes next here.
  EXPECT_EQ(d.text(18, 23, 54), "    1     1,001.51      215       100,600.83    21.07%");

  d = j.text("n");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(5, 1, 19), "         Principal?");
  // Each of these rows held something before New: the payments, the total interest, the noted
  // sample and the prompt.
  for (int row : {4, 9, 18, 23}) EXPECT_EQ(d.text(row), std::string(80, ' ')) << row;
  e2e::expectPaneShows(s, d);

  j.line("10000");
  j.line("12");
  j.line("12");
  d = j.line("2000");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(4, 1, 34), "    Payments equal:         888.49");
  EXPECT_EQ(d.text(4, 40, 14), "      2,060.40");
  EXPECT_EQ(d.text(7, 40, 34), "             5    │            (7)");
  EXPECT_EQ(d.text(12, 19, 29), "Pay-off is  7 months early...");
  // With a payoff in under a year the ratio is not scaled up to a year: 359.88 saved / (1,171.91 x
  // 5) is already 6.14%.
  EXPECT_EQ(d.text(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =    6.14%");
  EXPECT_EQ(d.text(18, 3, 5), "NOTE:");  // a new loan shows the note again
  e2e::expectPaneShows(s, d);

  d = j.text("q");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  EXPECT_EQ(d.text(10, 36, 7), "       ");  // New reset the menu's flags as well
  EXPECT_EQ(d.text(4), std::string(80, ' '));
  e2e::expectPaneShows(s, d);

  j.send("x");
  e2e::expectModesRestored(s);
}

// Odd paths on the real terminal: the rate refusals, a cent too little, a loan whose figures
// overflow their pictures (the noted row wraps onto the next one), '+' for New, an ignored
// cursor key, Esc for Quit, and '-' for Quit from the refusal of a negative loan.
TEST(MagicJourney, RefusalsOverflowsAndTheOtherKeys) {
  SKIP_WITHOUT_TMUX();
  TmuxSession s(e2e::startCommand());
  ASSERT_TRUE(s.started());
  Journey j(s);
  ASSERT_TRUE(j.restart("ktmain"));

  j.text("m");
  j.line("20000000");
  auto d = j.line("99");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(13, 23, 37), "as an integer and decimal fraction...");
  EXPECT_EQ(d.attr(13, 23), attr(11, 0));
  d = j.line(".5");
  ASSERT_TRUE(d);
  // The second refusal starts at column 43 and the first is not erased, so 20 characters of the
  // old message stay in front of the new one.
  EXPECT_EQ(d.text(13, 23, 37), "as an integer and deas an integer....");
  EXPECT_EQ(d.text(6, 1, 40), "  Percent Interest?" + std::string(21, ' '));
  EXPECT_EQ(d.row, 6);
  EXPECT_EQ(d.col, 32);
  j.line("9");
  d = j.line("360");
  ASSERT_TRUE(d);
  // BASIC's PRINT USING puts '%' before a number too wide for its picture and prints every digit,
  // so the figure ends at column 36 instead of 34.
  EXPECT_EQ(d.text(4, 1, 36), "    Payments equal:      %160,924.52");
  EXPECT_EQ(d.text(5, 1, 36), "         Principal:   %20,000,000.00");
  EXPECT_EQ(d.text(14, 28, 53), "%174,334            %187,744              %201,155   ");

  d = j.line("160924.53");  // less one cent: 160,924.52, below 160,924.5234
  ASSERT_TRUE(d);
  // The overflowing figure reached column 55; "...Higher!" and its blanks cover it all.
  EXPECT_EQ(d.text(4, 40, 18), std::string(18, ' '));
  EXPECT_EQ(d.text(13), std::string(80, ' '));
  EXPECT_EQ(d.row, 4);
  EXPECT_EQ(d.col, 47);

  d = j.line("200000");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(4, 2, 75),
            "   Payments equal:      %160,924.52  │     %200,265.65  │       %39,341.13 ");
  // In the last figure '%' stands where a smaller saving has its opening bracket; the closing one
  // stays.
  EXPECT_EQ(d.text(9, 5, 71),
            "Total Interest:   %37,932,828.42  │  %17,049,145.86  │  %20,883,682.56)");
  EXPECT_EQ(d.text(12, 19, 42), "Pay-off is 14 years and  7 months early...");
  EXPECT_EQ(d.text(14, 19, 42), "EXCESS OF PAYMENTS ANNUAL YIELD =   18.61%");
  e2e::expectPaneShows(s, d);

  d = j.key("Up");  // ignored
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");

  d = j.text("A");
  ASSERT_TRUE(d);
  // The noted figures differ from the analysis in the way single precision would make them: near
  // 200,265 its steps are 1/64, so .65 becomes .65625 and prints as .66, and above 16,777,216 its
  // steps are 2, so the cents are gone.
  EXPECT_EQ(d.text(18), "   │ Noted Results:       1     %200,265.66      185       %20,883,682.00    18.");
  EXPECT_EQ(d.text(19, 1, 4), "61%│");
  e2e::expectPaneShows(s, d);

  j.line("201155");
  d = j.text("+");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(5, 1, 19), "         Principal?");
  // The end of the noted row had wrapped onto this row, so New has to blank it too.
  EXPECT_EQ(d.text(19), std::string(80, ' '));

  j.line("-5000");
  j.line("10");
  j.line("12");
  d = j.line("100");
  ASSERT_TRUE(d);
  // A negative principal passes the entry prompts and is refused only at the analysis, which shows
  // no proposed payment but still offers the three choices.
  EXPECT_EQ(d.text(4, 44, 10), std::string(10, ' '));
  EXPECT_EQ(d.text(23, 23, 36), "Select: <A>nother, <N>ew, or <Q>uit ");
  d = j.text("-");
  ASSERT_TRUE(d);
  EXPECT_EQ(d.text(16, 26, 28), "  <M> - <M>ortgage 'Magic'  ");
  EXPECT_EQ(d.text(10, 36, 7), "       ");  // '+' reset the menu's flags too

  j.text("m");
  j.line("45000");
  j.line("15.5");
  j.line("60");
  d = j.line("1263.83");
  ASSERT_TRUE(d);
  // The payment for 48 months is about 1,263.819, so 1,263.83 less its cent needs just under 48;
  // that is cut to 47, and 60 - 47 is 13 months.
  EXPECT_EQ(d.text(12, 19, 40), "Pay-off is  1 year and  1 month early...");
  d = j.key("Escape");
  ASSERT_TRUE(d);
  // No New was chosen on this visit, so the heading is drawn again, though it was blank after the
  // visit before.
  EXPECT_EQ(d.text(10, 36, 7), "M E N U");
  EXPECT_EQ(d.text(13, 26, 28), "   Select choice: _         ");
  e2e::expectPaneShows(s, d);

  j.send("x");
  e2e::expectModesRestored(s);
}

}  // namespace
