// The What-If analyzer: the entries read as text, the hint rows, the term found from a
// payment, the two interest modes, the way back to the menu, and the hand-over of the loan
// to the schedule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/main/amortization_fixture.h"
#include "tests/main/whatif_fixture.h"

namespace kt::test {
namespace {

class WhatIfTest : public WhatIfFixture {};

// 75,000 at 8.25 % for 300 months, worked by hand.
const Figures kLoan300{"        591.34", "    102,401.28", "     75,000.00", "    177,401.28",
                       "  2.37",         " 5.462 "};

// ---------------------------------------------------------------- entries and hints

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

TEST_F(WhatIfTest, HintsFollowTheCountersOverSeveralPasses) {
  startFromMenu("W");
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

TEST_F(WhatIfTest, EntriesAreReadAsTextThenTakenAsNumbers) {
  startFromMenu("W");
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

TEST_F(WhatIfTest, LowerCaseAAtTheRateIsAnEmptyEntry) {
  startFromMenu();
  h.type(kLoan);
  h.type("\ra\r");
  EXPECT_EQ(h.at(12, 22, 14), "a       10.00%");  // kept, and not redrawn
  expectCursor(14, 23);
}

// The rate entry outlives the visit: the first principal of the next one offers the modes.
TEST_F(WhatIfTest, TheLastRateEntryCarriesIntoTheNextVisit) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\r\r9\r-1\rW");
  h.type("50000\r");
  EXPECT_EQ(h.row(21), Row().put(11, kModeHint).text);
  EXPECT_EQ(h.at(12, 22, 14), blanks(14));  // the factors started from 0
}

// ---------------------------------------------------------------- the term from a payment

// The term left empty on the first pass asks for the payment and finds the term: the number
// of payments before the one that clears the loan, up to 480.
struct SearchCase {
  const char* loan;     // principal and rate, the term left empty
  const char* payment;  // typed
  const char* term;     // found
  const char* recomputed;
  std::optional<Figures> figures;  // the whole result, where worked by hand
};
void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.payment; }

class TermSearch : public WhatIfTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(TermSearch, EmptyFirstTermAsksForThePaymentAndFindsTheTerm) {
  const SearchCase& c = GetParam();
  startFromMenu();
  h.type(std::string(c.loan) + "\r");
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.attr(10, 39), attr(11, 0));
  EXPECT_EQ(h.at(10, 41, 18), "Monthly Payments =");
  EXPECT_EQ(h.at(22, 9, 67), kEnterPayment);
  expectCursor(10, 60);
  h.type(std::string(c.payment) + "\r");
  EXPECT_EQ(h.at(14, 22, 14), c.term);
  EXPECT_EQ(h.attr(14, 26), attr(11, 0));  // the results routine shows the term found
  EXPECT_EQ(h.at(10, 59, 14), c.recomputed);
  if (c.figures) expectFigures(h, *c.figures);
  EXPECT_EQ(h.at(10, 39, 1), " ");
  EXPECT_EQ(h.at(21, 11, 62), kDepressAfterSearch);
  EXPECT_EQ(h.at(22, 10, 60), kSaveAfterSearch);
  expectCursor(10, 21);
}

INSTANTIATE_TEST_SUITE_P(
    Payments, TermSearch,
    ::testing::Values(
        SearchCase{"100000\r10\r", "1000", "    215 months", "      1,001.51", std::nullopt},
        SearchCase{"100000\r10\r", "850", "    473 months", "        850.11", std::nullopt},
        // Near the limit of 480 months.
        SearchCase{"75000\r8.25\r", "535.62", "    479 months", "        535.75",
                   Figures{"        535.75", "    181,622.73", "     75,000.00", "    256,622.73",
                           "  3.42", " 6.067 "}},
        SearchCase{"75000\r8.25\r", "535.76", "    478 months", "        535.89",
                   Figures{"        535.89", "    181,155.71", "     75,000.00", "    256,155.71",
                           "  3.42", " 6.064 "}},
        SearchCase{"75000\r8.25\r", "1000", "    105 months", "      1,005.20",
                   Figures{"      1,005.20", "     30,545.93", "     75,000.00", "    105,545.93",
                           "  1.41", " 4.655 "}}));

// A payment that never clears the loan within 480 months is too low and asked again.
struct TooLow {
  const char* loan;     // principal and rate, the term left empty
  const char* payment;  // too low
  const char* next;     // typed next
  const char* nextTerm;
  const char* nextPayment;  // 10, 59 (14); nullptr: not looked at
};

class TooLowPayment : public WhatIfTest, public ::testing::WithParamInterface<TooLow> {};

TEST_P(TooLowPayment, IsAskedAgain) {
  const TooLow& c = GetParam();
  startFromMenu();
  h.type(std::string(c.loan) + "\r" + c.payment + "\r");
  EXPECT_EQ(h.at(14, 22, 14), "    ....to low");
  EXPECT_EQ(h.attr(14, 26), attr(14, 0));
  EXPECT_EQ(h.at(10, 60, 13), blanks(13));
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.row(22), Row().put(9, kEnterPayment).text);
  expectCursor(10, 60);
  h.type(c.next);
  EXPECT_EQ(h.at(14, 22, 14), c.nextTerm);
  if (c.nextPayment) {
    EXPECT_EQ(h.at(10, 59, 14), c.nextPayment);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Payments, TooLowPayment,
    ::testing::Values(
        // Below the interest of the first month.
        TooLow{"100000\r10\r", "833", "1000\r", "    215 months", "      1,001.51"},
        // A cent less than the 479-month payment: past the limit. An empty payment keeps
        // the one of the failed search, too low again.
        TooLow{"75000\r8.25\r", "535.61", "\r", "    ....to low", nullptr}));

TEST_F(WhatIfTest, ACentLeadsBackFromAFailedSearchAndLettersAreRefused) {
  startFromMenu("W");
  h.type("75000\r8.25\r\r535.61\r\r");
  ASSERT_EQ(h.at(14, 22, 14), "    ....to low");
  // One cent is the way back to the term entry.
  h.type("0.01\r");
  EXPECT_EQ(h.at(10, 39, 22), blanks(22));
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
// the search counts no payment before it, but the term is never 0, which would leave the
// last loan's figures standing beside it.
struct AtOnce {
  const char* name;
  const char* keys;
  Figures figures;
};
void PrintTo(const AtOnce& c, std::ostream* os) { *os << c.name; }

class PaymentClearingAtOnce : public WhatIfTest, public ::testing::WithParamInterface<AtOnce> {};

TEST_P(PaymentClearingAtOnce, TakesOneMonth) {
  const AtOnce& c = GetParam();
  startFromMenu();
  h.type(c.keys);
  EXPECT_EQ(h.at(14, 22, 14), "       1 month");
  expectFigures(h, c.figures);
}

constexpr Figures kOneMonthOfTheClassic{"    100,833.33", "        833.33", "    100,000.00",
                                        "    100,833.33", "  1.01",         "10.000 "};

INSTANTIATE_TEST_SUITE_P(
    Payments, PaymentClearingAtOnce,
    ::testing::Values(
        AtOnce{"TheWholeLoan", "100000\r10\r360\r\r\rP\r200000\r", kOneMonthOfTheClassic},
        // Then a cent short of the loan and its interest: one month too.
        AtOnce{"ACentShort", "100000\r10\r360\r\r\rP\r200000\r\r\rP\r100833.34\r",
               kOneMonthOfTheClassic},
        AtOnce{"AboveThePrincipalOnTheFirstPass", "75000\r8.25\r\r75600\r",
               {"     75,515.63", "        515.63", "     75,000.00", "     75,515.63", "  1.01",
                " 8.250 "}}),
    [](const auto& info) { return std::string(info.param.name); });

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

TEST_F(WhatIfTest, EmptyPaymentOnALaterVisitUsesTheLastPayment) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\r\r\r\r");  // result, then three empty entries
  ASSERT_EQ(h.at(10, 36, 7), "M E N U");
  h.type("W75000\r8.25\r\r\r");
  // The last payment of the run was 591.3376..., the exact 300-month payment: the month that
  // brings the balance to 0 is the 300th, so 299 payments come before it.
  EXPECT_EQ(h.at(14, 22, 14), "    299 months");
  EXPECT_EQ(h.at(10, 59, 14), "        591.94");
}

// ---------------------------------------------------------------- the interest modes

// S at the principal prompt redraws the result in simple (add-on) interest at once; C brings
// the compounded result back.
struct Modes {
  const char* name;
  const char* loan;
  Figures simple;
  const char* principalShown;  // 10, 21 (15)
  const char* term;            // typed in simple mode
  Figures simpleTerm;
  const char* back;  // keys back to compounded interest
  Figures compounded;
};
void PrintTo(const Modes& c, std::ostream* os) { *os << c.name; }

class InterestModes : public WhatIfTest, public ::testing::WithParamInterface<Modes> {};

TEST_P(InterestModes, SimpleRedrawsAtOnceAndCompoundedComesBack) {
  const Modes& c = GetParam();
  startFromMenu();
  h.type(c.loan);
  h.type("S\r");
  expectFigures(h, c.simple);
  EXPECT_EQ(h.at(10, 21, 15), c.principalShown);
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));
  EXPECT_EQ(h.attr(22, 34), attr(30, 0));
  EXPECT_EQ(h.at(20, 4, 74), blanks(74));
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(11, kModeHint)));
  expectCursor(12, 22);

  h.type("\r");  // rate kept: the simple-mode payment hint on row 21
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(4, kInputPaymentsSimple)));
  EXPECT_EQ(h.attr(21, 26), attr(11, 0));
  EXPECT_EQ(h.attr(21, 30), attr(11, 0));
  h.type(std::string(c.term) + "\r");
  expectFigures(h, c.simpleTerm);
  EXPECT_EQ(h.at(20, 4, 74), inside(Row().put(12, kBackToCompound)));
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(9, kDepressAfterTerm)));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));  // no save-factors hint

  h.type(c.back);
  expectFigures(h, c.compounded);
  EXPECT_EQ(h.row(22).find("SIMPLE"), std::string::npos);
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(10, kSaveAfterPrincipal)));
  EXPECT_EQ(h.at(20, 4, 74), blanks(74));
}

INSTANTIATE_TEST_SUITE_P(
    Loans, InterestModes,
    ::testing::Values(
        Modes{"Classic", kLoan,
              {"      1,111.11", "    300,000.00", "    100,000.00", "    400,000.00", "  4.00",
               "10.000 "},
              "     100,000.00", "360",
              {"      1,111.11", "    300,000.00", "    100,000.00", "    400,000.00", "  4.00",
               "10.000 "},
              // A at the principal is an empty entry in simple mode: no hand-over.
              "A\r\r360\rc\r",
              {"        877.57", "    215,925.77", "    100,000.00", "    315,925.77", "  3.16",
               " 7.198 "}},
        // 75,000 at 8.25 %, worked by hand.
        Modes{"TwentyFiveYears", "75000\r8.25\r300\r",
              {"        765.63", "    154,687.50", "     75,000.00", "    229,687.50", "  3.06",
               " 8.250 "},
              "      75,000.00", "240",
              {"        828.13", "    123,750.00", "     75,000.00", "    198,750.00", "  2.65",
               " 8.250 "},
              "c\r",
              {"        639.05", "     78,371.82", "     75,000.00", "    153,371.82", "  2.04",
               " 5.225 "}}),
    [](const auto& info) { return std::string(info.param.name); });

// The term found from a payment in simple mode: the search compounds, the result shows the
// simple payment for the term found.
struct SimpleSearch {
  const char* name;
  const char* loan;  // in simple mode, waiting at the principal
  const char* before;  // the payment shown before the search
  const char* toPayment;
  const char* payment;
  const char* term;
  const char* found;  // the simple payment for the term found
  std::optional<Figures> figures;
};
void PrintTo(const SimpleSearch& c, std::ostream* os) { *os << c.name; }

class SimpleModeTermSearch : public WhatIfTest,
                             public ::testing::WithParamInterface<SimpleSearch> {};

TEST_P(SimpleModeTermSearch, ShowsTheSimplePayment) {
  const SimpleSearch& c = GetParam();
  startFromMenu();
  h.type(c.loan);
  EXPECT_EQ(h.at(10, 59, 14), c.before);
  h.type(c.toPayment);
  EXPECT_EQ(h.at(10, 39, 1), chr(26));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));  // no payment hint here
  h.type(std::string(c.payment) + "\r");
  EXPECT_EQ(h.at(14, 22, 14), c.term);
  EXPECT_EQ(h.at(10, 59, 14), c.found);
  if (c.figures) expectFigures(h, *c.figures);
  EXPECT_EQ(h.at(21, 4, 74), inside(Row().put(11, kDepressAfterSearch)));
  EXPECT_EQ(h.at(22, 4, 74), inside(Row().put(8, kSimpleBanner)));
}

INSTANTIATE_TEST_SUITE_P(
    Loans, SimpleModeTermSearch,
    ::testing::Values(
        // The mode letter, then rate and term, then principal.
        SimpleSearch{"ModeFirst", "s\r10\r360\r100000\r", "      1,111.11", "\rP\r", "1000",
                     // (10 x 215 x 100,000 / 1200 + 100,000) / 215
                     "    215 months", "      1,298.45", std::nullopt},
        SimpleSearch{"ModeAfterTheLoan", "75000\r8.25\r300\rs\r", "        765.63", "\rP\r", "900",
                     "    124 months", "      1,120.46",
                     Figures{"      1,120.46", "     63,937.50", "     75,000.00", "    138,937.50",
                             "  1.85", " 8.250 "}}),
    [](const auto& info) { return std::string(info.param.name); });

// A at the principal prompt is no hand-over in simple mode: an empty entry, the rate asked
// next; with two more empty entries the pass is three empty ones.
TEST_F(WhatIfTest, SimpleModeAAtThePrincipalIsAnEmptyEntry) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\rs\r\rP\r900\r");
  h.type("A\r");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.at(12, 6, 1), chr(26));
  expectCursor(12, 22);
  h.type("\r\r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
}

// ---------------------------------------------------------------- back to the menu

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

TEST_F(WhatIfTest, ThreeEmptyEntriesOnTheFirstPassRedrawTheMainMenu) {
  startFromMenu();
  h.type("\r\r\r");
  EXPECT_EQ(h.at(10, 36, 7), "M E N U");
  EXPECT_EQ(h.at(13, 29, 14), "Select choice:");
  EXPECT_EQ(h.escaped(), "");
  h.type("w");
  EXPECT_EQ(h.at(5, 12, 15), "W H A T   I F ?");
  EXPECT_EQ(h.screen().border(), 12);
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

// ---------------------------------------------------------------- the hand-over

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

TEST_F(WhatIfTest, HandOverAtThePrincipalPromptGoesStraightToTheSchedule) {
  h.setDate(2024, 3, 15);
  startFromMenu("W");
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

TEST_F(WhatIfTest, HandOverOfAFoundTerm) {
  startFromMenu("W");
  h.type("75000\r8.25\r\r535.62\ra\rN\r");
  expectHandedOver(h, "     75,000.00", "     8.25 %  ", "  479 months");
  h.type("1\r2024\r");
  EXPECT_EQ(h.at(16, 17, 31), "Calculated payment =     535.75");
}

TEST_F(WhatIfTest, SimpleModeStillHandsOverOnANegativeTerm) {
  startFromMenu("W");
  h.type("75000\r8.25\r300\rS\r\r-1\r");
  EXPECT_EQ(h.at(13, 27, 29), "      <W> - What-If?         ");
  h.type("AC");
  h.type("N\r");
  expectHandedOver(h, "     75,000.00", "     8.25 %  ", "  300 months");
}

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

TEST_F(WhatIfTest, AFinishedScheduleClearsTheHandOver) {
  startFromMenu("W");
  h.type("1000\r12\r12\ra\rN\r");
  expectHandedOver(h, "      1,000.00", "    12.00 %  ", "   12 months");
  h.type("1\r2024\r\r\r\rN");
  EXPECT_EQ(h.at(23, 5, 23), "Another Schedule? (Y/N)");
  h.type("y");
  h.type("N\r");
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
}

// A hand-over missing a figure: the schedule asks for the loan itself, from the sub-menu
// (which clears the flag), straight from the principal prompt, or before any factor.
struct Incomplete {
  const char* keys;    // up to the preparer screen
  const char* answer;  // to "Change name?"
};

class IncompleteHandOver : public WhatIfTest, public ::testing::WithParamInterface<Incomplete> {};

TEST_P(IncompleteHandOver, MakesTheScheduleAskForTheLoan) {
  const Incomplete& c = GetParam();
  startFromMenu();
  h.type(c.keys);
  ASSERT_EQ(h.at(11, 28, 27), "Change name? (Y/N) or <Esc>");
  h.type(c.answer);
  EXPECT_EQ(h.at(11, 17, 17), "Loan Principal?  ");
  EXPECT_EQ(h.at(12, 17, 20), blanks(20));
  expectCursor(11, 35);
  h.type("100000\r10\r360\r");
  EXPECT_EQ(h.at(13, 34, 12), "  360 months");
  EXPECT_EQ(h.escaped(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, IncompleteHandOver,
                         ::testing::Values(Incomplete{"100000\r10\r-1\rac", "n\r"},
                                           Incomplete{"100000\r\r\r\r10\r\ra\r", "n\r"},
                                           Incomplete{"a\r", "N\r"}));

}  // namespace
}  // namespace kt::test
