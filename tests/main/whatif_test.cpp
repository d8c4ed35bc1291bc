// The What-If analyzer (both interest modes, the term search, the hand-overs) and the
// loan-analyzer sub-menu.
#include <gtest/gtest.h>

#include <vector>

#include "main/features.h"
#include "main/submenu.h"
#include "main/whatif.h"
#include "tests/main/amortization_fixture.h"
#include "tests/main/whatif_fixture.h"
#include "tests/support/harness.h"

using namespace whatif_test;

namespace {

// Runs What-If and the sub-menu on their own, with the state in reach of the test: every
// exit is recorded with the state at that moment; the main menu ends it, and so does the
// schedule unless it is followed.
struct Probe {
  Next start = Next::WhatIf;
  bool followSchedule = false;
  MainState st;
  std::vector<std::pair<Next, MainState>> exits;
};
Probe* probe = nullptr;

void probeBody(console::Console& con) {
  Next next = probe->start;
  for (;;) {
    switch (next) {
      case Next::WhatIf: next = whatif::run(con, probe->st); break;
      case Next::SubMenu: next = whatif::runSubMenu(con, probe->st, false); break;
      case Next::ScheduleP: next = whatif::runSubMenu(con, probe->st, true); break;
      case Next::Amortization:
        if (!probe->followSchedule) return;
        next = runAmortization(con, probe->st);
        break;
      default: return;
    }
    probe->exits.emplace_back(next, probe->st);
  }
}

class WhatIfTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.installControlFiles();
    probe = &p;
  }
  void TearDown() override { probe = nullptr; }

  // What-If from the main menu of ktmain.
  void startFromMenu() {
    h.start();
    h.type("w");
  }
  void startProbe(Next start = Next::WhatIf) {
    p.start = start;
    h.startBody(&probeBody, "ktmain");
  }
  std::vector<Next> trail() const {
    std::vector<Next> out;
    for (const auto& e : p.exits) out.push_back(e.first);
    return out;
  }
  void expectFigures(const char* payment, const char* interest, const char* principal,
                     const char* total) {
    EXPECT_EQ(h.at(10, 59, 14), payment);
    EXPECT_EQ(h.at(12, 59, 14), interest);
    EXPECT_EQ(h.at(14, 59, 14), principal);
    EXPECT_EQ(h.at(16, 59, 14), total);
    for (int row : {10, 12, 14, 16}) EXPECT_EQ(h.attr(row, 70), attr(11, 0)) << row;
  }
  void expectCursor(int row, int col) { whatif_test::expectCursor(h, row, col); }

  Harness h;
  Probe p;
};

TEST_F(WhatIfTest, EntryScreenWaitsForThePrincipal) {
  startFromMenu();
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.attr(5, 12), attr(14, 0));
  EXPECT_EQ(h.at(5, 34, 31), "(Continuous Loop Loan Analyzer)");
  EXPECT_EQ(h.attr(5, 34), attr(11, 0));
  EXPECT_EQ(h.at(6, 9, 64), rep(64, 196));
  EXPECT_EQ(h.attr(6, 9), attr(11, 0));
  EXPECT_EQ(h.at(8, 12, 2), "IF");
  EXPECT_EQ(h.attr(8, 12), attr(11, 0));
  EXPECT_EQ(h.at(10, 9, 11), "Principal =");
  EXPECT_EQ(h.attr(10, 9), attr(14, 0));
  EXPECT_EQ(h.at(10, 6, 1), chr(26));
  EXPECT_EQ(h.attr(10, 6), attr(11, 0));
  EXPECT_EQ(h.at(3, 3, 1), " ");  // no frame on the first pass
  expectCursor(10, 21);
}

TEST_F(WhatIfTest, CompoundedLoanShowsFiguresRatiosAndGrid) {
  startFromMenu();
  h.type("100000\r");
  EXPECT_EQ(h.at(10, 21, 15), "     100,000.00");
  EXPECT_EQ(h.attr(10, 30), attr(11, 0));
  EXPECT_EQ(h.at(10, 6, 1), " ");
  EXPECT_EQ(h.at(12, 9, 12), "Interest % =");
  EXPECT_EQ(h.at(12, 6, 1), chr(26));
  EXPECT_EQ(h.attr(12, 6), attr(3, 0));
  expectCursor(12, 22);
  h.type("10\r");
  EXPECT_EQ(h.at(12, 22, 14), "        10.00%");
  EXPECT_EQ(h.at(14, 9, 13), "Term (mo's) =");
  EXPECT_EQ(h.at(14, 6, 1), chr(26));
  EXPECT_EQ(h.attr(14, 6), attr(11, 0));
  expectCursor(14, 23);
  h.type("360\r");

  EXPECT_EQ(h.at(14, 22, 14), "    360 months");
  expectFigures("        877.57", "    215,925.77", "    100,000.00", "    315,925.77");
  EXPECT_EQ(h.at(8, 42, 4), "THEN");
  EXPECT_EQ(h.attr(8, 42), attr(11, 0));
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  EXPECT_EQ(h.at(12, 41, 16), "Total Interest =");
  EXPECT_EQ(h.at(14, 41, 17), "Total Principal =");
  EXPECT_EQ(h.at(16, 41, 19), "Total of Payments  ");
  EXPECT_EQ(h.attr(16, 41), attr(14, 0));
  EXPECT_EQ(h.at(20, 12, 59), kAccuracy);
  EXPECT_EQ(h.attr(20, 20), attr(14, 0));

  EXPECT_EQ(h.at(16, 9, 27), "Payback ratio =   3.16:1.00");
  EXPECT_EQ(h.attr(16, 9), attr(14, 0));
  EXPECT_EQ(h.attr(16, 29), attr(11, 0));
  EXPECT_EQ(h.attr(16, 31), attr(14, 0));
  EXPECT_EQ(h.at(18, 19, 42), "  True `annual' interest is  7.198 percent");
  EXPECT_EQ(h.attr(18, 50), attr(14, 0));

  // The grid, and the note that replaces the subtitle.
  EXPECT_EQ(h.at(9, 9, 64), rep(29, 196) + chr(194) + rep(34, 196));
  for (int row : {11, 13, 15})
    EXPECT_EQ(h.at(row, 9, 64), rep(29, 196) + chr(197) + rep(34, 196)) << row;
  EXPECT_EQ(h.at(17, 9, 64), rep(29, 196) + chr(193) + rep(34, 196));
  EXPECT_EQ(h.at(19, 9, 64), rep(64, 196));
  for (int row : {10, 12, 14, 16}) EXPECT_EQ(h.at(row, 38, 1), chr(179)) << row;
  EXPECT_EQ(h.attr(9, 9), attr(11, 0));
  EXPECT_EQ(h.at(5, 32, 41), " Change factors to observe new results...");
  EXPECT_EQ(h.attr(5, 40), attr(11, 0));
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");

  // The second pass: the double frame and the arrow at the principal.
  EXPECT_EQ(h.at(3, 3, 76), chr(201) + rep(74, 205) + chr(187));
  EXPECT_EQ(h.at(23, 3, 76), chr(200) + rep(74, 205) + chr(188));
  for (int row : {4, 13, 22}) {
    EXPECT_EQ(h.at(row, 3, 1), chr(186));
    EXPECT_EQ(h.at(row, 78, 1), chr(186));
  }
  EXPECT_EQ(h.attr(3, 40), attr(14, 0));
  EXPECT_EQ(h.at(10, 6, 1), chr(26));
  expectCursor(10, 21);
  EXPECT_EQ(h.escaped(), "");
}

TEST_F(WhatIfTest, HintRowsFollowTheSteps) {
  startFromMenu();
  h.type("100000\r");
  EXPECT_EQ(h.row(21), blanks(80));  // no rate typed yet in this run
  EXPECT_EQ(h.row(22), blanks(80));
  h.type("10\r");
  // The term hint, then the first-time find-term hint over it.
  EXPECT_EQ(h.row(22), Row().put(4, kCalculateTerm).put(16, kFindTerm).text);
  EXPECT_EQ(h.attr(22, 30), attr(14, 0));
  h.type("360\r");
  EXPECT_EQ(h.at(21, 9, 66), kDepressAfterTerm);
  EXPECT_EQ(h.attr(21, 20), attr(11, 0));
  EXPECT_EQ(h.at(22, 10, 59), kSaveAfterTerm);
  EXPECT_EQ(h.attr(22, 20), attr(14, 0));
  h.type("\r");  // the principal kept: mode hint and save hint
  EXPECT_EQ(h.at(21, 11, 56), kModeHint);
  EXPECT_EQ(h.attr(21, 15), attr(14, 0));
  EXPECT_EQ(h.at(22, 4, 74), blanks(6) + kSaveAfterPrincipal + blanks(9));
  h.type("\r");  // the find-term hint was offered: the payment hint
  EXPECT_EQ(h.at(22, 4, 71), kInputPayments);
  EXPECT_EQ(h.attr(22, 30), attr(14, 0));
  expectCursor(14, 23);
}

struct SearchCase {
  const char* payment;
  const char* term;
  const char* recomputed;
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.payment; }

class TermSearch : public WhatIfTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TermSearch, EmptyFirstTermAsksForThePaymentAndFindsTheTerm) {
  const SearchCase c = GetParam();
  startFromMenu();
  h.type("100000\r10\r\r");
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.attr(10, 39), attr(11, 0));
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  EXPECT_EQ(h.at(22, 9, 67), kEnterPayment);
  expectCursor(10, 60);
  h.type(std::string(c.payment) + "\r");
  EXPECT_EQ(h.at(14, 22, 14), c.term);
  EXPECT_EQ(h.attr(14, 26), attr(11, 0));  // the results routine shows the term found
  EXPECT_EQ(h.at(10, 59, 14), c.recomputed);
  EXPECT_EQ(h.at(10, 39, 1), " ");
  EXPECT_EQ(h.at(21, 11, 62), kDepressAfterSearch);
  EXPECT_EQ(h.at(22, 10, 60), kSaveAfterSearch);
  expectCursor(10, 21);
}

INSTANTIATE_TEST_SUITE_P(Payments, TermSearch,
                         ::testing::Values(SearchCase{"1000", "    215 months", "      1,001.51"},
                                           SearchCase{"850", "    473 months", "        850.11"}));

TEST_F(WhatIfTest, PaymentBelowTheInterestIsTooLowAndAskedAgain) {
  startFromMenu();
  h.type("100000\r10\r\r833\r");
  EXPECT_EQ(h.at(14, 22, 14), "    ....to low");
  EXPECT_EQ(h.attr(14, 26), attr(14, 0));
  EXPECT_EQ(h.at(10, 60, 13), blanks(13));
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  expectCursor(10, 60);
  h.type("1000\r");
  EXPECT_EQ(h.at(14, 22, 14), "    215 months");
  EXPECT_EQ(h.at(10, 59, 14), "      1,001.51");
}

// A payment that was too low found no term: the way back from the payment entry leaves the
// term as it was, never the 481 months the search gave up at.
TEST_F(WhatIfTest, TooLowPaymentThenTheWayBackKeepsTheTermAsItWas) {
  startFromMenu();
  h.type("100000\r\r\r");  // no rate, no term: nothing to keep
  h.type("\r10\rP\r833\r");
  ASSERT_EQ(h.at(14, 22, 14), "    ....to low");
  h.type("0.01\r");
  expectCursor(14, 23);
  h.type("\r");  // the term left empty: no term has been accepted yet
  expectCursor(10, 21);
  EXPECT_EQ(h.at(14, 22, 14).find("481"), std::string::npos) << h.at(14, 22, 14);
  EXPECT_EQ(h.at(10, 59, 14), blanks(14));  // nothing to compute without a term
  h.type("\r\r240\r");
  EXPECT_EQ(h.at(14, 22, 14), "    240 months");
  EXPECT_EQ(h.at(10, 59, 14), "        965.02");
}

// A payment that clears the loan with its first month's interest at once takes one month:
// the term is never 0, which would leave the last loan's figures standing beside it.
TEST_F(WhatIfTest, PaymentCoveringTheWholeLoanTakesOneMonth) {
  startFromMenu();
  h.type(kLoan);
  h.type("\r\rP\r200000\r");
  EXPECT_EQ(h.at(14, 22, 14), "       1 month");
  expectFigures("    100,833.33", "        833.33", "    100,000.00", "    100,833.33");
  EXPECT_EQ(h.at(16, 25, 6), "  1.01");
  h.type("\r\rP\r100833.34\r");  // a cent short of the loan and its interest: one month too
  EXPECT_EQ(h.at(14, 22, 14), "       1 month");
  EXPECT_EQ(h.at(10, 59, 14), "    100,833.33");
}

// The cent that leads back to the term entry goes with the label; no stale ".01" stands
// beside "Monthly Payments =" when the next result has no payment to show.
TEST_F(WhatIfTest, TheCentTypedOnTheWayBackIsNotLeftAsAPayment) {
  startFromMenu();
  h.type("\r\rP\r0.01\r");
  EXPECT_EQ(h.at(10, 39, 34), blanks(34));
  expectCursor(14, 23);
  h.type("5\r");  // a term but no principal or rate: the labels without figures
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  EXPECT_EQ(h.at(10, 59, 14), blanks(14));
  EXPECT_EQ(h.at(14, 22, 14), "      5 months");
}

TEST_F(WhatIfTest, TooLowPaymentThenANegativeTermHandsOverTheTermShown) {
  startProbe();
  h.type(kLoan);
  h.type("\r\rP\r833\r0.01\r-1\r");
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.factors.termMonths, 360);
  EXPECT_EQ(st.factors.principal, 100000);
  EXPECT_EQ(st.factors.ratePercent, 10);
}

TEST_F(WhatIfTest, PAtTheTermPromptAsksForThePaymentAndACentGoesBack) {
  startFromMenu();
  h.type(kLoan);
  h.type("\r\rP\r");  // principal and rate kept, then P
  expectCursor(10, 60);
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  h.type("0.01\r");  // the way back to the term entry
  EXPECT_EQ(h.at(10, 39, 22), blanks(22));
  expectCursor(14, 23);
  h.type("p\r1000\r");
  EXPECT_EQ(h.at(14, 22, 14), "    215 months");
  h.type("\r\r240\r");
  EXPECT_EQ(h.at(14, 22, 14), "    240 months");
  EXPECT_EQ(h.at(10, 59, 14), "        965.02");
}

TEST_F(WhatIfTest, NegativeEntriesRestoreAndEmptyOnesChangeNothing) {
  startFromMenu();
  h.type(kLoan);
  h.type("-5\r");
  EXPECT_EQ(h.at(10, 21, 15), "     100,000.00");
  h.type("-1\r");
  EXPECT_EQ(h.at(12, 22, 14), "        10.00%");
  h.type("240\r");
  EXPECT_EQ(h.at(10, 59, 14), "        965.02");
  h.type("abc\r");  // no number: an empty entry, nothing redrawn over it
  EXPECT_EQ(h.at(10, 21, 15), "abc  100,000.00");
  h.type("9\r360\r");
  EXPECT_EQ(h.at(12, 22, 14), "         9.00%");
  EXPECT_EQ(h.at(10, 59, 14), "        804.62");
}

TEST_F(WhatIfTest, NegativeFirstEntryHasNothingToRestore) {
  startFromMenu();
  h.type("-5\r10\r360\r");
  EXPECT_EQ(h.at(10, 21, 15), "-5" + blanks(13));
  EXPECT_EQ(h.at(12, 22, 14), "        10.00%");
  EXPECT_EQ(h.at(10, 59, 14), blanks(14));  // no principal: nothing computed
}

TEST_F(WhatIfTest, EntriesBeyondTheFiguresShowOverflowNotFailures) {
  startFromMenu();
  h.type("1e39\r1e-20\r360\r");  // the largest 32-bit principal; a rate too small to compound
  EXPECT_EQ(h.at(10, 21, 17), "  % 340282346.64D");  // the grid covers the rest
  EXPECT_EQ(h.at(10, 59, 8), "  % INF ");
  EXPECT_EQ(h.at(16, 25, 6), "% INF ");
  EXPECT_EQ(h.escaped(), "");
  h.type("1000\r12\r1\r");
  EXPECT_EQ(h.at(10, 21, 15), "       1,000.00");
  EXPECT_EQ(h.at(10, 59, 14), "      1,010.00");
}

// A figure one or two characters too wide spills into the cells the results routine blanks
// first, so a smaller figure afterwards leaves nothing behind and the grid stays whole.
TEST_F(WhatIfTest, OverflowCellsAreBlankedBeforeTheNextFigures) {
  startFromMenu();
  h.type("900000000\r100\r1000\r");
  EXPECT_EQ(h.at(10, 21, 17), "  %900,000,000.00");
  EXPECT_EQ(h.at(12, 22, 16), "        %100.00%");
  EXPECT_EQ(h.at(14, 22, 16), "    %1000 months");
  EXPECT_EQ(h.at(12, 59, 19), "  % 74100000.00D+03");  // to column 77
  EXPECT_EQ(h.at(16, 59, 19), "  % 75000000.00D+03");
  h.type("1000\r10\r360\r");
  EXPECT_EQ(h.at(10, 21, 17), "       1,000.00  ");
  EXPECT_EQ(h.at(12, 22, 16), "        10.00%  ");
  EXPECT_EQ(h.at(14, 22, 16), "    360 months  ");
  for (int row : {10, 12, 14}) EXPECT_EQ(h.at(row, 38, 1), chr(179)) << row;
  EXPECT_EQ(h.at(12, 59, 19), "      2,159.26" + blanks(5));
  EXPECT_EQ(h.at(16, 59, 19), "      3,159.26" + blanks(5));
  for (int row : {10, 12, 14, 16, 18}) EXPECT_EQ(h.at(row, 73, 5), blanks(5)) << row;
}

TEST_F(WhatIfTest, TermOfOneMonthIsSingularOneColumnRight) {
  startFromMenu();
  h.type("1000\r12\r1\r");
  EXPECT_EQ(h.at(14, 22, 14), "       1 month");
  EXPECT_EQ(h.at(10, 59, 14), "      1,010.00");
  h.type("\r\r2\r");
  EXPECT_EQ(h.at(14, 22, 14), "      2 months");
}

TEST_F(WhatIfTest, SimpleInterestRedrawsAtOnceAndCompoundedComesBack) {
  startFromMenu();
  h.type(kLoan);
  h.type("S\r");
  expectFigures("      1,111.11", "    300,000.00", "    100,000.00", "    400,000.00");
  EXPECT_EQ(h.at(16, 25, 6), "  4.00");
  EXPECT_EQ(h.at(18, 47, 7), "10.000 ");
  EXPECT_EQ(h.at(22, 8, 65), kSimpleBanner);
  EXPECT_EQ(h.attr(22, 34), attr(30, 0));
  EXPECT_EQ(h.at(20, 11, 65), blanks(65));
  EXPECT_EQ(h.at(10, 21, 15), "     100,000.00");
  expectCursor(12, 22);
  h.type("\r");
  EXPECT_EQ(h.at(21, 4, 71), kInputPaymentsSimple);
  EXPECT_EQ(h.attr(21, 30), attr(11, 0));
  h.type("360\r");
  EXPECT_EQ(h.at(20, 12, 57), kBackToCompound);
  EXPECT_EQ(h.at(22, 8, 65), kSimpleBanner);
  h.type("A\r");  // no hand-over in simple mode: an empty entry
  EXPECT_EQ(h.at(12, 6, 1), chr(26));
  expectCursor(12, 22);
  h.type("\r360\rc\r");
  expectFigures("        877.57", "    215,925.77", "    100,000.00", "    315,925.77");
  EXPECT_EQ(h.at(16, 25, 6), "  3.16");
  EXPECT_EQ(h.at(18, 47, 7), " 7.198 ");
  EXPECT_EQ(h.row(22).find("SIMPLE"), std::string::npos);
  EXPECT_EQ(h.at(22, 10, 59), kSaveAfterPrincipal);
  EXPECT_EQ(h.at(20, 11, 65), blanks(65));
}

TEST_F(WhatIfTest, SimpleModeTermSearchShowsTheSimplePayment) {
  startFromMenu();
  h.type("s\r10\r360\r100000\r");  // the mode letter, then rate and term, then principal
  EXPECT_EQ(h.at(10, 59, 14), "      1,111.11");
  h.type("\rP\r1000\r");
  EXPECT_EQ(h.at(14, 22, 14), "    215 months");
  // (10 x 215 x 100,000 / 1200 + 100,000) / 215
  EXPECT_EQ(h.at(10, 59, 14), "      1,298.45");
}

TEST_F(WhatIfTest, ThreeEmptyEntriesReturnToTheMenuWithTheFactorsCleared) {
  startProbe();
  h.type(kLoan);
  h.type("\r\r\r");
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(trail(), std::vector<Next>{Next::MainMenu});
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.factors.principal, 0);
  EXPECT_EQ(st.factors.ratePercent, 0);
  EXPECT_EQ(st.factors.termMonths, 0);
  EXPECT_EQ(st.whatIf.keptPrincipal, 0);
  EXPECT_EQ(st.whatIf.keptRate, 0);
  EXPECT_EQ(st.whatIf.keptTerm, 0);
  EXPECT_EQ(st.factorsSaved, 0);
  EXPECT_EQ(h.at(5, 12, 15), blanks(15));
  EXPECT_EQ(h.screen().foreground(), 11);
}

TEST_F(WhatIfTest, ThreeEmptyEntriesRedrawTheMainMenu) {
  startFromMenu();
  h.type("\r\r\r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  h.type("w");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.screen().border(), 12);
}

class PrincipalHandOver : public WhatIfTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PrincipalHandOver, AAtThePrincipalGoesStraightToTheSchedule) {
  startProbe();
  h.type(kLoan);
  h.type(std::string(GetParam()) + "\r");
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(trail(), std::vector<Next>{Next::Amortization});
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.factorsSaved, 1);
  EXPECT_EQ(st.scheduleMark, "A");
  EXPECT_EQ(st.analyzerReturn, 1);
  EXPECT_EQ(st.factors.principal, 100000);
  EXPECT_EQ(st.factors.ratePercent, 10);
  EXPECT_EQ(st.factors.termMonths, 360);
  EXPECT_EQ(h.at(10, 1, 80), blanks(80));
  EXPECT_EQ(h.screen().foreground(), 14);
  EXPECT_EQ(h.screen().background(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PrincipalHandOver, ::testing::Values("A", "a"));

void expectBoxFrame(const Harness& h) {
  EXPECT_EQ(h.at(11, 26, 31),
            chr(218) + rep(2, 196) + " SELECT CHOICE: " + rep(11, 196) + chr(191));
  EXPECT_EQ(h.attr(11, 26), attr(11, 0));
  EXPECT_EQ(h.attr(11, 30), attr(14, 0));
  EXPECT_EQ(h.attr(11, 50), attr(11, 0));
  for (int row = 12; row <= 17; ++row) {
    EXPECT_EQ(h.at(row, 26, 1), chr(179)) << row;
    EXPECT_EQ(h.at(row, 56, 1), chr(179)) << row;
  }
  EXPECT_EQ(h.at(18, 26, 1), " ");
  EXPECT_EQ(h.at(18, 56, 1), " ");
  EXPECT_EQ(h.at(19, 26, 31), chr(192) + rep(29, 196) + chr(217));
  EXPECT_EQ(h.attr(19, 40), attr(11, 0));
}

TEST_F(WhatIfTest, CapitalAAtTheRateShowsFormAAndCStartsTheSchedule) {
  startProbe();
  h.type(kLoan);
  h.type("\rA\r");
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  const MainState& handed = p.exits.back().second;
  EXPECT_EQ(handed.factorsSaved, 1);
  EXPECT_EQ(handed.scheduleMark, "A");
  EXPECT_EQ(handed.analyzerReturn, 1);
  EXPECT_EQ(handed.factors.termMonths, 360);

  expectBoxFrame(h);
  for (int row = 12; row <= 18; ++row) EXPECT_EQ(h.at(row, 27, 29), blanks(29)) << row;
  EXPECT_EQ(h.at(5, 1, 80), blanks(80));  // the analyzer cleared its screen
  EXPECT_EQ(h.screen().border(), 0);
  const std::string box = h.at(1, 1, 80 * 24);
  h.type("Hhxw?");  // no meaning here
  EXPECT_FALSE(h.ended());
  EXPECT_EQ(h.at(1, 1, 80 * 24), box);
  h.type("c");
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(trail(), (std::vector<Next>{Next::SubMenu, Next::Amortization}));
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.entryMode, "c");
  EXPECT_EQ(st.analyzerReturn, 0);
  EXPECT_EQ(st.factorsSaved, 1);
  EXPECT_EQ(st.factors.principal, 100000);
  EXPECT_EQ(st.subMenuVisits, 0);  // form A does not count
}

TEST_F(WhatIfTest, LowerCaseAAtTheRateIsAnEmptyEntry) {
  startFromMenu();
  h.type(kLoan);
  h.type("\ra\r");
  EXPECT_EQ(h.at(12, 22, 14), "a       10.00%");  // kept, and not redrawn
  expectCursor(14, 23);
}

TEST_F(WhatIfTest, NegativeTermShowsFormBAndAThenPStartsTheSchedule) {
  startProbe();
  h.type(kLoan);
  h.type("\r\r-1\r");
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  EXPECT_EQ(p.exits.back().second.scheduleMark, "Y");
  EXPECT_EQ(p.exits.back().second.analyzerReturn, 1);
  expectBoxFrame(h);
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  EXPECT_EQ(h.at(15, 27, 29), "      <A> - Amortization     ");
  EXPECT_EQ(h.at(17, 27, 29), "      <X> - eXit to DOS      ");
  EXPECT_EQ(h.attr(13, 33), attr(14, 0));
  EXPECT_EQ(h.at(8, 27, 29), blanks(29));  // first visit: no heading
  EXPECT_EQ(h.screen().border(), 12);

  const std::string formB = h.at(1, 1, 80 * 24);
  h.type("cpr");  // the schedule keys do not act before A
  EXPECT_FALSE(h.ended());
  h.type("a");
  EXPECT_EQ(h.at(1, 1, 80 * 24), formB);  // only the border changes
  EXPECT_EQ(h.screen().border(), 0);
  h.type("P");
  ASSERT_TRUE(h.ended());
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.entryMode, "P");
  EXPECT_EQ(st.factorsSaved, 1);
  EXPECT_EQ(st.factors.principal, 100000);
  EXPECT_EQ(st.factors.ratePercent, 10);
  EXPECT_EQ(st.factors.termMonths, 360);
  EXPECT_EQ(st.subMenuVisits, 1);
  EXPECT_EQ(st.analyzerReturn, 0);
}

TEST_F(WhatIfTest, SecondFormBVisitShowsMainMenuAndWStartsANewVisit) {
  startProbe();
  h.type("s\r10\r-1\r");  // simple mode: a negative term still hands over
  ASSERT_EQ(trail(), std::vector<Next>{Next::SubMenu});
  EXPECT_EQ(h.at(8, 27, 29), blanks(29));
  h.type("w");
  ASSERT_EQ(trail(), (std::vector<Next>{Next::SubMenu, Next::WhatIf}));
  EXPECT_FALSE(p.exits.back().second.whatIf.simpleInterest);
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.screen().border(), 12);
  EXPECT_EQ(h.at(12, 9, 12), blanks(12));  // a new visit: the factors start again
  h.type("5000\r");
  // The rate typed in the last visit still counts for the mode hint.
  EXPECT_EQ(h.at(21, 11, 56), kModeHint);
  h.type("12\r-3\r");
  ASSERT_EQ(trail().back(), Next::SubMenu);
  EXPECT_EQ(h.at(8, 27, 29), "          MAIN MENU          ");
  EXPECT_EQ(h.attr(8, 37), attr(14, 0));
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  h.type("Ar");
  ASSERT_TRUE(h.ended());
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(trail().back(), Next::MainMenu);
  EXPECT_EQ(st.subMenuVisits, 2);
  EXPECT_EQ(st.scheduleMark, "");
  // The term was never given: the schedule asks for the figures itself.
  EXPECT_EQ(st.factorsSaved, 0);
  EXPECT_EQ(st.factors.principal, 5000);
}

TEST_F(WhatIfTest, ZeroHandedOverTermClearsFactorsSaved) {
  startProbe();
  h.type("100000\r10\r-1\rac");
  ASSERT_TRUE(h.ended());
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.factors.termMonths, 0);
  EXPECT_EQ(st.factorsSaved, 0);
  EXPECT_EQ(st.entryMode, "c");
}

TEST_F(WhatIfTest, AnotherScheduleDispatchGoesToTheScheduleDrawingNothing) {
  p.st.entryMode = "C";
  startProbe(Next::ScheduleP);
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(trail(), std::vector<Next>{Next::Amortization});
  EXPECT_EQ(p.exits.back().second.entryMode, "P");
  EXPECT_EQ(h.at(1, 1, 80 * 24), blanks(80 * 24));
}

TEST_F(WhatIfTest, RFromTheScheduleChoiceRedrawsTheMenuWithABlackBorder) {
  startFromMenu();
  h.type(kLoan);
  h.type("\rA\r");
  EXPECT_EQ(h.at(11, 30, 14), "SELECT CHOICE:");
  h.type("R");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  EXPECT_EQ(h.screen().border(), 0);
  EXPECT_EQ(h.at(11, 30, 14), blanks(14));
}

TEST_F(WhatIfTest, XInFormBExitsTheProgram) {
  startFromMenu();
  h.type("100000\r10\r-1\r");
  EXPECT_EQ(h.at(17, 27, 29), "      <X> - eXit to DOS      ");
  h.type("x");
  EXPECT_TRUE(h.ended());
  EXPECT_EQ(h.escaped(), "");
  EXPECT_EQ(h.file("KT1034.CXX"), " 2 \r\n");
  EXPECT_FALSE(h.hasFile("KT1033.CXX"));
}

// ---- the hand-over, followed into the schedule ----

struct HandOverWay {
  const char* name;
  const char* keys;  // after the loan, up to the preparer screen
  const char* entryMode;
};
void PrintTo(const HandOverWay& w, std::ostream* os) { *os << w.name; }

class HandOverJourney : public WhatIfTest, public ::testing::WithParamInterface<HandOverWay> {
 protected:
  // The loan as typed: every figure passes through a 32-bit entry item.
  static constexpr const char* kTypedLoan = "123456.78\r7.9\r240\r";
};

TEST_P(HandOverJourney, TheScheduleShowsTheLoanAndTheEndClearsTheHandOver) {
  const HandOverWay way = GetParam();
  p.followSchedule = true;
  startProbe();
  h.type(kTypedLoan);
  h.type(way.keys);
  ASSERT_EQ(h.at(11, 28, 27), "Change name? (Y/N) or <Esc>");
  h.type("n\r");  // the preparer kept, no client name
  EXPECT_EQ(h.at(11, 17, 15), "Amount of loan?");
  EXPECT_EQ(h.at(11, 32, 14), "    123,456.78");
  EXPECT_EQ(h.attr(11, 40), attr(11, 0));
  EXPECT_EQ(h.at(12, 17, 14), "Interest rate?");
  EXPECT_EQ(h.at(12, 32, 13), "     7.90 %  ");
  EXPECT_EQ(h.at(13, 17, 29), "How many months?   240 months");
  expectCursor(14, 38);  // nothing asked before the first payment month

  const MainState& handed = p.exits.back().second;
  EXPECT_EQ(handed.factorsSaved, 1);
  EXPECT_EQ(handed.factors.principal, 123456.78125);
  EXPECT_EQ(handed.factors.ratePercent, static_cast<double>(7.9f));
  EXPECT_EQ(handed.entryMode, way.entryMode);

  amort_test::Loan rest{.client = "", .printer = true, .handedOver = true};
  rest.februaryAsked = std::string(way.entryMode) != "P" && std::string(way.entryMode) != "p";
  h.type(amort_test::keys(rest).substr(1));  // the client's name was typed above
  ASSERT_EQ(h.at(23, 5, 23), "Another Schedule? (Y/N)");
  const std::string printed = h.printer();
  EXPECT_NE(printed.find("\r\n   Repaying  123,456.78 at  7.90% interest amortized over 240 "
                         "months.\r\n"),
            std::string::npos)
      << printed.substr(0, 400);

  h.type("n");
  ASSERT_TRUE(h.ended());
  ASSERT_EQ(p.exits.back().first, Next::MainMenu);
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(st.factorsSaved, 0);
  EXPECT_EQ(st.factors.principal, 0);
  EXPECT_EQ(st.factors.ratePercent, 0);
  EXPECT_EQ(st.factors.termMonths, 0);
  EXPECT_EQ(st.whatIf.keptPrincipal, 0);
  EXPECT_EQ(st.whatIf.keptRate, 0);
  EXPECT_EQ(st.whatIf.keptTerm, 0);
  EXPECT_EQ(st.analyzerReturn, 1);
  EXPECT_EQ(st.scheduleMark, "");
  EXPECT_EQ(st.entryMode, "P");
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HandOverJourney,
    ::testing::Values(HandOverWay{"PrincipalA", "a\r", ""},
                      HandOverWay{"RateCapitalAThenC", "\rA\rC", "C"},
                      HandOverWay{"NegativeTermThenAThenP", "\r\r-2\rap", "p"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WhatIfTest, AnotherScheduleAfterAHandOverAsksForTheLoan) {
  p.followSchedule = true;
  startProbe();
  h.type(kLoan);
  h.type("\rA\rc");
  h.type("n" + amort_test::keys(amort_test::Loan{.printer = true, .handedOver = true}));
  ASSERT_EQ(h.at(23, 5, 23), "Another Schedule? (Y/N)");
  h.type("y");
  ASSERT_EQ(h.at(11, 28, 27), "Change name? (Y/N) or <Esc>");
  const MainState& st = p.exits.back().second;
  EXPECT_EQ(p.exits.back().first, Next::Amortization);  // through the sub-menu's dispatch
  EXPECT_EQ(st.entryMode, "P");
  EXPECT_EQ(st.factorsSaved, 0);
  h.type("n\r");
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
  expectCursor(11, 35);
}

// A hand-over missing a figure: the schedule asks for the loan itself, from the sub-menu
// (which clears the flag) and straight from the principal prompt alike.
TEST_F(WhatIfTest, ZeroHandedOverTermMakesTheScheduleAskForTheLoan) {
  for (const char* keys : {"100000\r10\r-1\rac", "100000\r\r\r\r10\r\ra\r"}) {
    SCOPED_TRACE(keys);
    Harness other;
    other.installControlFiles();
    other.start();
    other.type("w");
    other.type(keys);
    ASSERT_EQ(other.at(11, 28, 27), "Change name? (Y/N) or <Esc>");
    other.type("n\r");
    EXPECT_EQ(other.at(11, 17, 17), "Loan Principal?  ");
    EXPECT_EQ(other.at(12, 17, 20), blanks(20));
    EXPECT_EQ(other.screen().row(), 11);
    EXPECT_EQ(other.screen().col(), 35);
    other.type("100000\r10\r360\r");
    EXPECT_EQ(other.at(13, 34, 12), "  360 months");
    EXPECT_EQ(other.escaped(), "");
  }
}

TEST_F(WhatIfTest, ClearingTheKeptValuesLeavesTheEntries) {
  MainState st;
  st.whatIf.keptPrincipal = 1;
  st.whatIf.keptRate = 2;
  st.whatIf.keptTerm = 3;
  st.whatIf.rateEntry = 4;
  whatif::clearKeptValues(st);
  EXPECT_EQ(st.whatIf.keptPrincipal, 0);
  EXPECT_EQ(st.whatIf.keptRate, 0);
  EXPECT_EQ(st.whatIf.keptTerm, 0);
  EXPECT_EQ(st.whatIf.rateEntry, 4);
}

TEST_F(WhatIfTest, ManyVisitsThroughTheSubMenuKeepGoing) {
  startFromMenu();
  for (int i = 0; i < 200; ++i) h.type("100000\r10\r-1\rw");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  h.type(kLoan);
  EXPECT_EQ(h.at(10, 59, 14), "        877.57");
  EXPECT_EQ(h.escaped(), "");
}

}  // namespace
