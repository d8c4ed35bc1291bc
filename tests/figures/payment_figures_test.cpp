// The payment figures apart from the screens: the level payment, the minimum and its cap,
// what a typed amount stands for, the split with its half cents, the paid rule and the
// report's sums. The figures were worked out apart from the program.
#include "figures/payment_figures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "console/number_text.h"

namespace kt::test {
namespace {

using console::numberText;

using namespace figures;

TEST(PaymentFiguresTest, LevelPaymentWithAnExtendedMantissa) {
  const double payment = amortizedPayment(100000, 10, 360);
  EXPECT_NEAR(payment, 877.5715700888, 5e-11);
  EXPECT_EQ(numberText(payment), " 877.5715700887988");
  EXPECT_NEAR(amortizedPayment(100000, 12, 360), 1028.61, 0.005);
  // 1 + i differs from 1 only in extended precision: close to A / n, never 0 / 0.
  const double tiny = amortizedPayment(12000, kNegligibleRate, 12);
  EXPECT_TRUE(std::isfinite(tiny));
  EXPECT_NEAR(tiny, 1000, 1);
  // Where even extended precision cannot tell 1 + i from 1, the payment without interest.
  EXPECT_EQ(amortizedPayment(12000, 0, 12), 1000);
  EXPECT_EQ(amortizedPayment(1000, 1e-20, 10), 100);
}

TEST(PaymentFiguresTest, ANegativeRateIsChargedAsNegligible) {
  EXPECT_EQ(chargedRate(-5), kNegligibleRate);
  EXPECT_EQ(chargedRate(-1e-300), 1E-13);
  EXPECT_EQ(chargedRate(7.375), 7.375);
  EXPECT_EQ(chargedRate(1e-20), 1e-20);
}

// One payment applied: the interest as it is, principal and new balance from cent-rounded
// figures, floor(x * 100 + 0.5) / 100 on the 64-bit figure.
struct SplitCase {
  const char* what;
  double previousBalance, rate, payment;
  double interest, principal, newBalance;
};

TEST(PaymentFiguresTest, SplitRoundsEachFigureToTheCentHalvesUp) {
  const SplitCase cases[] = {
      {"the first payment of 100,000 at 10 %", 100000, 10, 877.5715700887988, 833.3333333333334,
       44.24000000000001, 99955.76},
      // 1206 / 1200 is 1.00499999999999989...: below the half, the cent rounding goes down.
      {"interest just below a half cent", 1206, 1, 100, 1.005, 99, 1107},
      {"the same interest of a skipped payment", 1206, 1, 0, 1.005, -1, 1207},
      {"a quarter cent below a half", 2406, 0.5, 50, 1.0025, 49, 2357},
      // 4.125 is exact: the half goes up.
      {"interest of an exact half cent", 4950, 1, 100, 4.125, 95.87, 4854.13},
      // 0.505 lies just above its decimal.
      {"interest just above a half cent", 606, 1, 100, 0.505, 99.49, 506.51},
      // 100.005 lies below it, but 100.005 x 100 is 10000.5 as a 64-bit figure: up.
      {"a typed half cent", 1000, 1, 100.005, 0.8333333333333334, 99.18, 900.8199999999999},
      {"a previous balance of a half cent", 1000.125, 1, 100, 0.8334375, 99.17, 900.96},
      // Halves go up, so a negative one towards 0.
      {"negative interest of an exact half cent", -4950, 1, 0, -4.125, 4.12, -4954.12},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PaymentSplit s = splitPayment(c.previousBalance, c.rate, c.payment);
    EXPECT_EQ(s.interest, c.interest);
    EXPECT_EQ(s.principal, c.principal);
    EXPECT_EQ(s.newBalance, c.newBalance);
  }
}

// The paid limit is 0.01 held as a 32-bit float, 0.0099999997764825820922851562 exactly.
TEST(PaymentFiguresTest, AtMostACentHeldAsAFloatIsPaid) {
  const std::pair<double, bool> cases[] = {
      {0, true},     {-5.25, true},   {0.0099999997, true}, {0.009999999776482582, true},
      {0.009999999776482585, false}, {0.0099999998, false}, {0.01, false},  {1000, false},
  };
  for (auto [balance, paid] : cases) EXPECT_EQ(isPaidBalance(balance), paid) << balance;
}

struct MinimumCase {
  const char* what;
  LoanTerms terms;
  MinimumBasis basis;
  double held;
  const char* minimum;  // number text
};

TEST(PaymentFiguresTest, MinimumIsTheLevelPaymentCappedAtThePayOff) {
  const LoanTerms loan{"", "", 100000, 10, 360};
  const MinimumCase cases[] = {
      {"a new loan", loan, {100000, 100000, true, false}, 0, " 877.5715700887988"},
      {"under way", loan, {99955.76, 99955.76, false, false}, 0, " 877.5715700887988"},
      // The last payment: the balance and its month's interest, 500 + 500 x i.
      {"owing less than the level payment", loan, {500, 500, false, false}, 0,
       " 504.1666666666667"},
      {"worked as balance + balance x i", {"", "", 55000, 8.25, 180},
       {499.16, 499.16, false, false}, 0, " 502.591725"},
      // A balance that is still the whole loan amount, and a new loan, are not capped.
      {"the whole amount still owed", {"", "", 500, 10, 360}, {500, 500, false, false}, 0,
       " 4.387857850443994"},
      {"a new loan owing less", loan, {500, 500, true, false}, 0, " 877.5715700887988"},
      {"a paid contract", loan, {0, 0, false, true}, 877.57, " 0"},
      {"a paid contract, new", loan, {100000, 100000, true, true}, 877.57, " 0"},
      // No months: no level payment, the pay-off is due.
      {"a term of 0", {"A", "B", 50000, 6, 0}, {40000, 40000, false, false}, 99, " 40200"},
      {"a rate of 0", {"A", "B", 50000, 0, 180}, {40000, 40000, false, false}, 99,
       " 277.7777777777778"},
      // The level payment and the pay-off both past the 64-bit range: the minimum held.
      {"figures past any range", {"A", "B", 50000, 12, 0}, {1.79e308, 1.79e308, false, false}, 5,
       " 5"},
  };
  for (const MinimumCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(numberText(minimumPayment(c.terms, c.basis, c.held)), c.minimum);
  }
}

// A previous amount above the balance is cut to balance x rate / 1200 + balance; the cap is
// balance + balance x i. Both are the balance and its interest, and differ in the last bit.
TEST(PaymentFiguresTest, PayOffOfAPreviousAmountIsWorkedInItsOwnOrder) {
  EXPECT_EQ(numberText(payOffAmount(499.16, 8.25)), " 502.5917250000001");
  const LoanTerms terms{"", "", 55000, 8.25, 180};
  EXPECT_EQ(numberText(minimumPayment(terms, {499.16, 499.16, false, false}, 0)), " 502.591725");
  EXPECT_EQ(numberText(payOffAmount(500, 10)), " 504.1666666666667");
  EXPECT_EQ(payOffAmount(0, 10), 0);
}

struct AmountCase {
  const char* what;
  PostingAmounts typed, settled;
};

TEST(PaymentFiguresTest, WhatATypedAmountStandsFor) {
  const AmountCase cases[] = {
      {"an amount is posted and offered next time", {900, 0, 877.57}, {900, 900, 877.57}},
      {"0 without a previous amount is the minimum", {0, 0, 877.57}, {877.57, 0, 877.57}},
      {"0 is the previous amount", {0, 900, 877.57}, {900, 900, 877.57}},
      {"a negative amount posts nothing and stays the previous amount", {-1, 900, 877.57},
       {0, -1, 877.57}},
      {"0 with a negative previous amount posts nothing and keeps it", {0, -5, 505.96},
       {0, -5, 505.96}},
      {"below the minimum lowers it", {400, 600, 505.96}, {400, 400, 400}},
      {"a previous amount below the minimum lowers it", {0, 400, 505.96}, {400, 400, 400}},
      {"above the balance as it is", {60000, 1234.5, 533.58}, {60000, 60000, 533.58}},
  };
  for (const AmountCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PostingAmounts s = settleTypedAmount(c.typed);
    EXPECT_EQ(s.actual, c.settled.actual);
    EXPECT_EQ(s.previous, c.settled.previous);
    EXPECT_EQ(s.minimum, c.settled.minimum);
  }
}

// The report sums each payment to the cent; a closed year goes into the totals as it stands,
// the last year of the log to the cent.
TEST(PaymentFiguresTest, ReportSumsRoundEachPayment) {
  PaymentSums year;
  year.addPayment(PaymentRecord{1, 11595, 1, 100, 1.005, 99, 1107, ""});
  year.addPayment(PaymentRecord{2, 21595, 1, 100.005, 4.125, 95.875, 1011.125, ""});
  EXPECT_EQ(year.payments, 200.01);
  EXPECT_EQ(year.interest, 5.13);
  EXPECT_EQ(year.principal, 99 + 95.88);

  const PaymentSums tenths{0.1 + 0.2, 0.1 + 0.2, 0.1 + 0.2};
  PaymentSums closed, last;
  closed.addYear(tenths);
  last.addLastYear(tenths);
  EXPECT_EQ(closed.payments, 0.30000000000000004);
  EXPECT_EQ(closed.interest, 0.30000000000000004);
  EXPECT_EQ(closed.principal, 0.30000000000000004);
  EXPECT_EQ(last.payments, 0.3);
  EXPECT_EQ(last.interest, 0.3);
  EXPECT_EQ(last.principal, 0.3);
}

TEST(PaymentFiguresTest, BalanceBeforeAPaymentFromItsRecord) {
  EXPECT_EQ(balanceBefore(PaymentRecord{1, 31594, 10, 877.57, 833.33, 44.24000000000001,
                                        99955.75999999999, ""}),
            100000);
  EXPECT_EQ(balanceBefore(PaymentRecord{2, 11500, 10, 4.2, 0.03475, 4.165, 0.004, ""}), 4.17);
}

}  // namespace
}  // namespace kt::test
