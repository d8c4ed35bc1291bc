// What-If and the loan-analyzer sub-menu seen from outside: loans of our own worked by hand
// (32-bit entries, 64-bit results, picture rounding), the hint rows over several passes, the
// term search near its 480-month limit, odd entries, and every hand-over down to the figures
// the schedule shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/main/whatif_fixture.h"

using namespace whatif_test;

namespace {

// The five figures and the two ratio lines of one result.
struct Figures {
  std::string payment, interest, principal, payments, ratio, trueRate;
};

void expectFigures(const Harness& h, const Figures& f) {
  EXPECT_EQ(h.at(10, 59, 14), f.payment);
  EXPECT_EQ(h.at(12, 59, 14), f.interest);
  EXPECT_EQ(h.at(14, 59, 14), f.principal);
  EXPECT_EQ(h.at(16, 59, 14), f.payments);
  EXPECT_EQ(h.at(16, 9, 27), "Payback ratio =" + std::string(1, ' ') + f.ratio + ":1.00");
  EXPECT_EQ(h.at(18, 19, 42), "  True `annual' interest is " + f.trueRate + "percent");
}

// 75,000 at 8.25 % for 300 months, worked by hand.
const Figures kLoan300{"        591.34", "    102,401.28", "     75,000.00", "    177,401.28",
                       "  2.37",         " 5.462 "};
const Figures kLoan300Simple{"        765.63", "    154,687.50", "     75,000.00",
                             "    229,687.50", "  3.06",         " 8.250 "};

}  // namespace

TEST(WhatIfCheck, CompoundedLoanShowsEveryFigureLabelAndGrid) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r");
  EXPECT_EQ(h.at(10, 9, 27), "Principal = " + std::string("      75,000.00"));
  EXPECT_EQ(h.attr(10, 21), attr(11, 0));
  EXPECT_EQ(h.at(10, 6, 1), " ");
  EXPECT_EQ(h.at(12, 6, 1), chr(26));
  EXPECT_EQ(h.attr(12, 6), attr(3, 0));
  EXPECT_EQ(h.at(12, 9, 12), "Interest % =");
  EXPECT_EQ(h.row(21), std::string(80, ' '));
  EXPECT_EQ(h.row(22), std::string(80, ' '));

  h.type("8.25\r");
  EXPECT_EQ(h.at(12, 22, 14), "         8.25%");
  EXPECT_EQ(h.at(12, 6, 1), " ");
  EXPECT_EQ(h.at(14, 6, 1), chr(26));
  EXPECT_EQ(h.attr(14, 6), attr(11, 0));
  EXPECT_EQ(h.at(14, 9, 13), "Term (mo's) =");
  // First pass: the find-term hint has replaced the term hint under it.
  EXPECT_EQ(h.row(22), Row().put(16, kFindTerm).text);
  EXPECT_EQ(h.attr(22, 28), attr(14, 0));

  h.type("300\r");
  EXPECT_EQ(h.at(14, 22, 14), "    300 months");
  expectFigures(h, kLoan300);
  EXPECT_EQ(h.attr(10, 59), attr(11, 0));
  EXPECT_EQ(h.attr(16, 25), attr(11, 0));
  EXPECT_EQ(h.attr(16, 31), attr(14, 0));
  EXPECT_EQ(h.attr(18, 47), attr(14, 0));
  EXPECT_EQ(h.at(8, 12, 2), "IF");
  EXPECT_EQ(h.at(8, 42, 4), "THEN");
  EXPECT_EQ(h.attr(8, 42), attr(11, 0));
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  EXPECT_EQ(h.at(12, 41, 16), "Total Interest =");
  EXPECT_EQ(h.at(14, 41, 17), "Total Principal =");
  EXPECT_EQ(h.at(16, 41, 18), "Total of Payments ");
  EXPECT_EQ(h.at(20, 4, 74), inside(Row().put(12, kAccuracy)));
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(9, kDepressAfterTerm)));
  EXPECT_EQ(h.attr(21, 18), attr(11, 0));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterTerm)));
  // Grid and the new subtitle.
  for (int r : {9, 11, 13, 15, 17, 19}) {
    std::string cross = r == 9 ? chr(194) : r == 17 ? chr(193) : r == 19 ? chr(196) : chr(197);
    EXPECT_EQ(h.at(r, 9, 64), rep(29, 196) + cross + rep(34, 196)) << "row " << r;
  }
  for (int r : {10, 12, 14, 16}) EXPECT_EQ(h.at(r, 38, 1), chr(179)) << "row " << r;
  EXPECT_EQ(h.at(5, 4, 74), inside(Row().put(12, "W H A T   I F ?")
                                      .put(32, " Change factors to observe new results...")));
  // Waiting at the second principal prompt: the arrow is back and the frame is drawn.
  EXPECT_EQ(h.at(10, 6, 1), chr(26));
  EXPECT_EQ(h.at(3, 3, 76), chr(201) + rep(74, 205) + chr(187));
  EXPECT_EQ(h.screen().border(), 12);
}

TEST(WhatIfCheck, SimpleModeRedrawsAtOnceAndCompoundedComesBack) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r");
  h.type("S\r");
  expectFigures(h, kLoan300Simple);
  EXPECT_EQ(h.at(10, 21, 15), "      75,000.00");
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));
  EXPECT_EQ(h.attr(22, 34), attr(30, 0));
  EXPECT_EQ(h.at(20, 4, 74), std::string(74, ' '));
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(11, kModeHint)));

  h.type("\r");  // rate kept: the simple-mode payment hint on row 21
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(4, kInputPaymentsSimple)));
  EXPECT_EQ(h.attr(21, 26), attr(11, 0));
  h.type("240\r");
  expectFigures(h, {"        828.13", "    123,750.00", "     75,000.00", "    198,750.00",
                    "  2.65", " 8.250 "});
  EXPECT_EQ(h.at(20, 4, 74), inside(Row().put(12, kBackToCompound)));
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(9, kDepressAfterTerm)));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));  // no save-factors hint

  h.type("c\r");
  expectFigures(h, {"        639.05", "     78,371.82", "     75,000.00", "    153,371.82",
                    "  2.04", " 5.225 "});
  EXPECT_EQ(h.at(20, 4, 74), std::string(74, ' '));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterPrincipal)));
}

TEST(WhatIfCheck, SimpleModeTakesANoHandOverAAndSearchesByCompounding) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\rs\r\rP\r");
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));  // no payment hint in simple mode
  h.type("900\r");
  EXPECT_EQ(h.at(14, 22, 14), "    124 months");
  expectFigures(h, {"      1,120.46", "     63,937.50", "     75,000.00", "    138,937.50",
                    "  1.85", " 8.250 "});
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(11, kDepressAfterSearch)));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));
  // A is an empty entry here; with two more empty entries the pass is three empty ones.
  h.type("A\r");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  h.type("\r\r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
}

TEST(WhatIfCheck, HintsFollowTheCountersOverSeveralPasses) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r");
  // Pass 2: a negative principal restores, the rate changes, the term is kept.
  h.type("-5\r");
  EXPECT_EQ(h.at(3, 3, 76), chr(201) + rep(74, 205) + chr(187));
  EXPECT_EQ(h.at(23, 3, 76), chr(200) + rep(74, 205) + chr(188));
  for (int r = 4; r <= 22; ++r) {
    EXPECT_EQ(h.at(r, 3, 1), chr(186)) << r;
    EXPECT_EQ(h.at(r, 78, 1), chr(186)) << r;
  }
  EXPECT_EQ(h.at(10, 21, 15), "      75,000.00");
  expectFigures(h, kLoan300);
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(11, kModeHint)));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterPrincipal)));
  h.type("9\r");
  EXPECT_EQ(h.at(12, 22, 14), "         9.00%");
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(4, kInputPayments)));
  expectFigures(h, {"        629.40", "    113,819.18", "     75,000.00", "    188,819.18",
                    "  2.52", " 6.071 "});
  h.type("\r");
  EXPECT_EQ(h.at(14, 22, 14), "    300 months");
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterTerm)));

  // Pass 3: a new principal, the rate kept: term hint from termHintCount and principalEntry.
  h.type("80000\r\r");
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(4, kCalculateTerm)));
  h.type("p\r");
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(9, kEnterPayment)));
  h.type("700\r");
  EXPECT_EQ(h.at(14, 22, 14), "    260 months");
  EXPECT_EQ(h.at(10, 39, 1), " ");
  expectFigures(h, {"        700.37", "    102,096.86", "     80,000.00", "    182,096.86",
                    "  2.28", " 5.890 "});
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(11, kDepressAfterSearch)));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterSearch)));

  // Pass 4: three empty entries.
  h.type("\r\r\r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.at(13, 26, 17), "   Select choice:");
}

struct SearchCase {
  const char* payment;
  const char* term;  // "    ....to low" or "    ### months"
  Figures figures;
};

TEST(WhatIfCheck, TermFromAPaymentNearTheLimit) {
  const SearchCase cases[] = {
      {"535.62", "    479 months",
       {"        535.75", "    181,622.73", "     75,000.00", "    256,622.73", "  3.42",
        " 6.067 "}},
      {"535.76", "    478 months",
       {"        535.89", "    181,155.71", "     75,000.00", "    256,155.71", "  3.42",
        " 6.064 "}},
      {"1000", "    105 months",
       {"      1,005.20", "     30,545.93", "     75,000.00", "    105,545.93", "  1.41",
        " 4.655 "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.payment);
    Harness h;
    startWhatIf(h);
    h.type("75000\r8.25\r\r");  // the term left empty on the first pass
    EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
    h.type(std::string(c.payment) + "\r");
    EXPECT_EQ(h.at(14, 22, 14), c.term);
    expectFigures(h, c.figures);
  }
}

TEST(WhatIfCheck, TooLowPaymentsOneCentAndLettersAtThePaymentPrompt) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r\r");
  // One cent less than the 479-month payment: the 480-month limit.
  h.type("535.61\r");
  EXPECT_EQ(h.at(14, 22, 14), "    ....to low");
  EXPECT_EQ(h.at(10, 60, 13), std::string(13, ' '));
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.row(22), Row().put(9, kEnterPayment).text);
  // Empty: the payment of the failed search is kept, too low again.
  h.type("\r");
  EXPECT_EQ(h.at(14, 22, 14), "    ....to low");
  // One cent is the way back to the term entry.
  h.type("0.01\r");
  EXPECT_EQ(h.at(10, 39, 22), std::string(22, ' '));
  h.type("300\r");
  EXPECT_EQ(h.at(14, 22, 14), "    300 months");
  expectFigures(h, kLoan300);

  // Letters are refused by the entry itself.
  h.type("\r\rP\r");
  h.type("abc\r");
  EXPECT_EQ(h.at(11, 1, 15), "Redo from start");  // the row under the entry
  h.type("1000\r");
  EXPECT_EQ(h.at(14, 22, 14), "    105 months");
  EXPECT_EQ(h.at(10, 59, 14), "      1,005.20");
}

TEST(WhatIfCheck, EmptyPaymentOnALaterVisitUsesTheLastPayment) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r\r\r\r");  // result, then three empty entries
  ASSERT_EQ(h.at(10, 36, 7), "M E N U");
  h.type("W75000\r8.25\r\r\r");
  // The last payment of the run was 591.3376..., the exact 300-month payment: the month that
  // brings the balance to 0 is the 300th, so 299 payments come before it.
  EXPECT_EQ(h.at(14, 22, 14), "    299 months");
  EXPECT_EQ(h.at(10, 59, 14), "        591.94");
}

// The search counts no payment before the one that clears the loan; the term is taken as one
// month so that the figures beside it are this loan's.
TEST(WhatIfCheck, PaymentAboveThePrincipalTakesOneMonth) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r\r75600\r");
  EXPECT_EQ(h.at(14, 22, 14), "       1 month");
  expectFigures(h, {"     75,515.63", "        515.63", "     75,000.00", "     75,515.63",
                    "  1.01", " 8.250 "});
}

TEST(WhatIfCheck, TermOfOneMonth) {
  Harness h;
  startWhatIf(h);
  h.type("1000\r12\r300\r");
  h.type("\r\r1\r");
  EXPECT_EQ(h.at(14, 22, 15), "       1 month ");
  expectFigures(h, {"      1,010.00", "         10.00", "      1,000.00", "      1,010.00",
                    "  1.01", "12.000 "});
  h.type("\r\r2\r");
  EXPECT_EQ(h.at(14, 22, 14), "      2 months");
}

TEST(WhatIfCheck, EntriesAreReadAsTextThenTakenAsNumbers) {
  Harness h;
  startWhatIf(h);
  h.type("75 000\r8.25%\r3e2\r");
  EXPECT_EQ(h.at(10, 21, 15), "      75,000.00");
  EXPECT_EQ(h.at(12, 22, 14), "         8.25%");
  EXPECT_EQ(h.at(14, 22, 14), "    300 months");
  expectFigures(h, kLoan300);
  // Leading number of the text; "P" at the principal and "a" at the rate are empty entries.
  h.type("12abc\ra\r\r");
  EXPECT_EQ(h.at(10, 21, 15), "          12.00");
  expectFigures(h, {"          0.09", "         16.38", "         12.00", "         28.38",
                    "  2.37", " 5.462 "});
  // Nothing is redrawn after an empty entry: the letter typed stays where it was echoed.
  h.type("P\r");
  EXPECT_EQ(h.at(10, 21, 15), "P         12.00");
  h.type("a\r");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.at(12, 22, 14), "a        8.25%");
}

TEST(WhatIfCheck, NegativeEntriesRestoreAndOverflowCellsAreBlanked) {
  Harness h;
  startWhatIf(h);
  // Negative on the first pass: nothing accepted yet, nothing shown.
  h.type("-100\r");
  EXPECT_EQ(h.at(10, 21, 15), "-100           ");
  h.type("150\r1200\r");
  // 150 with 4 more principals to come, so the figures overflow their pictures.
  EXPECT_EQ(h.at(12, 22, 16), "        %150.00%");
  EXPECT_EQ(h.at(14, 22, 16), "    %1200 months");
  h.type("9000000\r-8\r");
  EXPECT_EQ(h.at(10, 21, 15), "   9,000,000.00");
  EXPECT_EQ(h.at(12, 22, 16), "        %150.00%");  // restored
  EXPECT_EQ(h.at(10, 59, 14), "  1,125,000.00");
  EXPECT_EQ(h.at(16, 59, 19), "  %1,350,000,000.00");  // runs on past the field
  h.type("\r");
  h.type("1000\r8\r12\r");
  EXPECT_EQ(h.at(12, 22, 16), "         8.00%  ");
  EXPECT_EQ(h.at(14, 22, 16), "     12 months  ");
  for (int r : {10, 12, 14, 16, 18}) EXPECT_EQ(h.at(r, 73, 5), "     ") << r;
}

TEST(WhatIfCheck, ThreeEmptyEntriesOnTheFirstPass) {
  Harness h;
  startWhatIf(h);
  h.type("\r\r\r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.escaped(), "");
}

// The schedule's parameter screen after a hand-over: the loan shown, not asked.
void expectHandedOver(const Harness& h, const std::string& amount, const std::string& rate,
                      const std::string& months) {
  EXPECT_EQ(h.at(11, 17, 15), "Amount of loan?");
  EXPECT_EQ(h.at(11, 32, 14), amount);
  EXPECT_EQ(h.attr(11, 40), attr(11, 0));
  EXPECT_EQ(h.at(12, 17, 14), "Interest rate?");
  EXPECT_EQ(h.at(12, 32, 13), rate);
  EXPECT_EQ(h.at(13, 17, 17), "How many months? ");
  EXPECT_EQ(h.at(13, 34, 12), months);
  EXPECT_EQ(h.at(14, 17, 21), "First payment month? ");
}

TEST(WhatIfCheck, HandOverAtThePrincipalPromptGoesStraightToTheSchedule) {
  Harness h;
  h.setDate(2024, 3, 15);
  startWhatIf(h);
  h.type("75000\r8.25\r300\r");
  h.type("a\r");
  EXPECT_EQ(h.at(11, 28, 27), "Change name? (Y/N) or <Esc>");
  h.type("N\r");
  expectHandedOver(h, "     75,000.00", "     8.25 %  ", "  300 months");
  h.type("1\r2024\r");
  EXPECT_EQ(h.at(16, 17, 31), "Calculated payment =     591.34");
  h.type("\r\r\rN");
  EXPECT_EQ(h.at(2, 2, 58), "Repaying       75,000.00 at  8.25% interest for 300 months");
  EXPECT_EQ(h.at(3, 2, 59), "Monthly payment =  " + std::string(" 591.34 ") +
                                "                Date: " + "03-15-2024");
  EXPECT_EQ(h.at(8, 1, 77),
            "   1    1/24     515.63        515.63      75.71         75.71     74,924.29 ");
}

TEST(WhatIfCheck, HandOverOfAFoundTerm) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r\r535.62\ra\rN\r");
  expectHandedOver(h, "     75,000.00", "     8.25 %  ", "  479 months");
  h.type("1\r2024\r");
  EXPECT_EQ(h.at(16, 17, 31), "Calculated payment =     535.75");
}

TEST(WhatIfCheck, CapitalAAtTheRatePromptTakesThePrincipalOfThePass) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r90000\rA\r");
  // Form A: the box and its title only.
  EXPECT_EQ(h.at(11, 26, 31), chr(218) + rep(2, 196) + " SELECT CHOICE: " + rep(11, 196) +
                                  chr(191));
  EXPECT_EQ(h.attr(11, 30), attr(14, 0));
  EXPECT_EQ(h.attr(11, 26), attr(11, 0));
  for (int r = 12; r <= 17; ++r) EXPECT_EQ(h.row(r), Row().put(26, chr(179)).put(56, chr(179)).text) << r;
  EXPECT_EQ(h.row(18), std::string(80, ' '));
  EXPECT_EQ(h.at(19, 26, 31), chr(192) + rep(29, 196) + chr(217));
  EXPECT_EQ(h.screen().border(), 0);
  h.type("HhWXA");  // not keys of the schedule choice
  EXPECT_EQ(h.at(11, 30, 14), "SELECT CHOICE:");
  h.type("C");
  h.type("N\r");
  expectHandedOver(h, "     90,000.00", "     8.25 %  ", "  300 months");
  h.type("1\r24\r\r\r\rN");
  EXPECT_EQ(h.at(8, 1, 77),
            "   1    1/24     618.75        618.75      90.86         90.86     89,909.14 ");
}

TEST(WhatIfCheck, NegativeTermFormBThenAmortizationInModeP) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r60000\r\r-1\r");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  EXPECT_EQ(h.at(15, 27, 29), "      <A> - Amortization     ");
  EXPECT_EQ(h.at(17, 27, 29), "      <X> - eXit to DOS      ");
  EXPECT_EQ(h.attr(13, 33), attr(14, 0));
  EXPECT_EQ(h.at(8, 27, 29), std::string(29, ' '));  // first visit: no MAIN MENU
  EXPECT_EQ(h.at(18, 26, 1), " ");
  EXPECT_EQ(h.at(16, 26, 1), chr(179));
  EXPECT_EQ(h.screen().border(), 12);
  h.type("CPRc");  // not keys of form B
  EXPECT_EQ(h.screen().border(), 12);
  h.type("a");
  EXPECT_EQ(h.screen().border(), 0);
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  h.type("P");
  h.type("N\r");
  expectHandedOver(h, "     60,000.00", "     8.25 %  ", "  300 months");
  h.type("3\r2030\r");
  EXPECT_EQ(h.at(16, 17, 31), "Calculated payment =     473.07");
  h.type("\r\r");  // payment accepted, term question answered no
  // Mode P: no February question, the printer question next.
  EXPECT_EQ(h.at(20, 17, 10), std::string(10, ' '));
  EXPECT_EQ(h.at(21, 17, 25), "Output to Printer (Y/N)? ");
  h.type("N");
  EXPECT_EQ(h.at(8, 1, 77),
            "   1    3/30     412.50        412.50      60.57         60.57     59,939.43 ");
}

TEST(WhatIfCheck, SecondFormBShowsMainMenuAndAZeroTermIsNotHandedOver) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r\r\r-1\r");
  h.type("w");
  ASSERT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.screen().border(), 12);
  // The term entry carried over is not 0: no term hints, the term prompt at once.
  h.type("75000\r8.25\r");
  EXPECT_EQ(h.row(22), std::string(80, ' '));
  h.type("-2\r");
  EXPECT_EQ(h.at(8, 27, 29), "          MAIN MENU          ");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  // The term of this visit was never given: the schedule asks for the loan itself.
  h.type("A");
  h.type("cN\r");
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
}

TEST(WhatIfCheck, FormBExitLeavesTheProgram) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r\r\r-1\r");
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
}

TEST(WhatIfCheck, BackToTheMenuKeepsTheHandOverForTheNextSchedule) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r\rA\r");
  h.type("r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.screen().border(), 0);
  h.type("A");
  h.type("N\r");
  expectHandedOver(h, "     75,000.00", "     8.25 %  ", "  300 months");
}

TEST(WhatIfCheck, AFinishedScheduleClearsTheHandOver) {
  Harness h;
  startWhatIf(h);
  h.type("1000\r12\r12\ra\rN\r");
  expectHandedOver(h, "      1,000.00", "    12.00 %  ", "   12 months");
  h.type("1\r2024\r\r\r\rN");
  EXPECT_EQ(h.at(23, 5, 23), "Another Schedule? (Y/N)");
  h.type("y");
  h.type("N\r");
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
}

// A hand-over before any factor was accepted: the schedule asks for the loan itself.
TEST(WhatIfCheck, HandOverBeforeAnyFactorAsksForTheLoan) {
  Harness h;
  startWhatIf(h);
  h.type("a\rN\r");
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
  EXPECT_EQ(h.escaped(), "");
}

TEST(WhatIfCheck, SimpleModeStillHandsOverOnANegativeTerm) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\rS\r\r-1\r");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  h.type("AC");
  h.type("N\r");
  expectHandedOver(h, "     75,000.00", "     8.25 %  ", "  300 months");
}

// The rate entry outlives the visit: the first principal of the next one offers the modes.
TEST(WhatIfCheck, TheLastRateEntryCarriesIntoTheNextVisit) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r\r9\r-1\rW");
  h.type("50000\r");
  EXPECT_EQ(h.row(21), Row().put(11, kModeHint).text);
  EXPECT_EQ(h.at(12, 22, 14), std::string(14, ' '));  // the factors started from 0
}

// "New" in Mortgage 'Magic' starts the whole program over, the count of form B included.
TEST(WhatIfCheck, NewInMagicStartsTheFormBCountAgain) {
  Harness h;
  startWhatIf(h);
  h.type("75000\r8.25\r300\r\r\r-1\r");
  h.type("ar");
  ASSERT_EQ(h.at(10, 36, 7), "M E N U");
  h.type("m100000\r10\r360\r1000\rn");
  h.type("100000\r10\r360\r1000\rq");
  h.type("w\r\r-1\r");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  EXPECT_EQ(h.at(8, 27, 29), std::string(29, ' '));
}
