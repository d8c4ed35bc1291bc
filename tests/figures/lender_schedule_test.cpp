// The lender's schedule in cents against figures worked apart from it: anchors worked in
// decimal arithmetic outside this code, and every row of a plain 64-bit cents loop written
// here, plus the sums every row and total must keep.
#include "figures/lender_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using figures::LenderRow;
using figures::LenderSchedule;
using figures::LenderTerms;

// Money is in whole cents and the rate in millionths of a percent, so 15'000'000 at 6'500'000 is
// 150,000.00 at 6.5 %. The mortgage term and the leap-February flag stay at their defaults; tests
// that need them set them afterwards.
LenderTerms terms(std::int64_t principal, std::int64_t rate, int months, std::int64_t payment) {
  LenderTerms t;
  t.principalCents = principal;
  t.rateMillionths = rate;
  t.months = months;
  t.paymentCents = payment;
  t.firstYear = 2027;
  t.firstMonth = 1;
  return t;
}

// The same schedule as the test would work it by hand: quotient and remainder, a half cent
// and more rounded up.
std::vector<LenderRow> byHand(const LenderTerms& t) {
  std::vector<LenderRow> rows;
  std::int64_t balance = t.principalCents;
  int year = t.firstYear, month = t.firstMonth;
  // A mortgage term ends the run early, and a cleared balance ends it earlier still: 1'000'000
  // cents at 7.375 % with 200'000 a month takes 6 rows, not 120.
  const int last = t.term > 0 ? t.term : t.months;
  for (int n = 1; n <= last && balance > 0; ++n) {
    // The divisor is 100 for the percent, times 12 months, times 1'000'000 for the millionths:
    // 15'000'000 x 6'500'000 / 1'200'000'000 = 81'250 cents.
    std::int64_t num = balance * t.rateMillionths, den = 1'200'000'000;
    const bool leap = t.leapFebruaries && month == 2 &&
                      ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0);
    // The factor 29/28 goes into numerator and denominator before the division, so the interest is
    // rounded once only.
    if (leap) num *= 29, den *= 28;
    std::int64_t interest = num / den;
    // Doubling the remainder finds the half without fractions: 20'100 at 6 % gives 100 and a
    // remainder of 600'000'000, exactly half the divisor, so 101.
    if (2 * (num % den) >= den) ++interest;
    std::int64_t principal = t.paymentCents - interest;
    // The comparison is with the full months, not with the term, so a run cut short by a term
    // keeps its balance. When the payment is below the interest, principal is negative and the
    // balance grows until the last month takes all of it.
    if (principal >= balance || n == t.months) principal = balance;
    balance -= principal;
    // The payment is summed anew because a capped or last row differs from the regular one: 512 +
    // 94'499 = 95'011 in month 360 of the first anchor.
    rows.push_back({n, year, month, interest + principal, interest, principal, balance});
    if (++month == 13) month = 1, ++year;
  }
  return rows;
}

// Carries each row's balance into the next, so a row that is wrong by a cent shows up even where
// no expected figure is given for it.
void expectAddsUp(const LenderTerms& t, const LenderSchedule& s) {
  std::int64_t before = t.principalCents, paid = 0, interest = 0, principal = 0;
  for (const LenderRow& r : s.rows) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(r.interest + r.principal, r.payment);
    EXPECT_EQ(before - r.principal, r.balance);
    before = r.balance;
    paid += r.payment, interest += r.interest, principal += r.principal;
  }
  EXPECT_EQ(s.totalPaid, paid);
  EXPECT_EQ(s.totalInterest, interest);
  EXPECT_EQ(s.totalPrincipal, principal);
  // With no rows this is still the whole principal.
  EXPECT_EQ(s.unpaidBalance, before);
  if (!s.rows.empty()) {
    EXPECT_EQ(s.finalPayment, s.rows.back().payment);
  }
}

struct Anchor {
  const char* what;
  LenderTerms terms;
  std::vector<LenderRow> rows;  // rows that must read so
  std::size_t count;
  std::int64_t totalInterest;
};

TEST(LenderScheduleTest, AnchorsWorkedInDecimalArithmetic) {
  const Anchor anchors[] = {
      {"150,000 at 6.5 % over 360 months", terms(15'000'000, 6'500'000, 360, 94'810),
       {{1, 2027, 1, 94'810, 81'250, 13'560, 14'986'440},
        {195, 2043, 3, 94'810, 56'138, 38'672, 10'325'212},  // 103,638.84 - 386.72
        {360, 2056, 12, 95'011, 512, 94'499, 0}},
       360, 19'131'801},
      {"250,000 at 6.875 % over 360 months", terms(25'000'000, 6'875'000, 360, 164'232),
       {{97, 2035, 1, 164'232, 127'886, 36'346, 22'285'551},
        {274, 2049, 10, 164'232, 64'323, 99'909, 11'127'441},
        {360, 2056, 12, 164'474, 937, 163'537, 0}},
       360, 34'123'762},
      {"99,999.99 at 17.9 % over 61 months", terms(9'999'999, 17'900'000, 61, 250'815),
       {{51, 2031, 3, 250'815, 37'697, 213'118, 2'314'076},
        {61, 2032, 1, 250'805, 3'686, 247'119, 0}},
       61, 5'299'706},
  };
  for (const Anchor& a : anchors) {
    SCOPED_TRACE(a.what);
    const LenderSchedule s = figures::lenderSchedule(a.terms);
    // Fatal on a mismatch, because the loop below indexes the rows by number.
    ASSERT_EQ(s.rows.size(), a.count);
    for (const LenderRow& want : a.rows) {
      // Row numbers start at 1, so row 195 is at index 194.
      const LenderRow& got = s.rows[static_cast<std::size_t>(want.number - 1)];
      SCOPED_TRACE(want.number);
      EXPECT_EQ(got.year, want.year);
      EXPECT_EQ(got.month, want.month);
      EXPECT_EQ(got.payment, want.payment);
      EXPECT_EQ(got.interest, want.interest);
      EXPECT_EQ(got.principal, want.principal);
      EXPECT_EQ(got.balance, want.balance);
    }
    // For the first anchor, 359 x 94'810 + 95'011 - 15'000'000 = 19'131'801.
    EXPECT_EQ(s.totalInterest, a.totalInterest);
    EXPECT_EQ(s.unpaidBalance, 0);
    expectAddsUp(a.terms, s);
  }
}

TEST(LenderScheduleTest, EveryRowAsWorkedByHand) {
  std::vector<LenderTerms> loans = {
      terms(15'000'000, 6'500'000, 360, 94'810),
      terms(10'000'000, 10'000'000, 360, 87'757),
      terms(20'100, 6'000'000, 12, 1'730),           // a half cent of interest in month one
      terms(1'000'000, 7'375'000, 120, 200'000),     // a payment that clears it early
      terms(5'000'000, 12'000'000, 24, 40'000),      // below the interest: the balance grows,
                                                     // the last month clears it
  };
  LenderTerms term = terms(15'000'000, 6'500'000, 360, 94'810);
  term.term = 60;  // a mortgage term: the balance left unpaid
  loans.push_back(term);
  LenderTerms leap = terms(10'000'000, 10'000'000, 360, 87'757);
  leap.leapFebruaries = true;
  // Starting in January 2099 puts February 2100 in row 14, charged without the factor, and
  // February 2104 in row 62, charged with it.
  leap.firstYear = 2099;  // 2100 is no leap year, 2400 would be
  loans.push_back(leap);
  for (const LenderTerms& t : loans) {
    SCOPED_TRACE(t.principalCents);
    const LenderSchedule s = figures::lenderSchedule(t);
    const std::vector<LenderRow> want = byHand(t);
    ASSERT_EQ(s.rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(want[i].number);
      EXPECT_EQ(s.rows[i].year, want[i].year);
      EXPECT_EQ(s.rows[i].month, want[i].month);
      EXPECT_EQ(s.rows[i].payment, want[i].payment);
      EXPECT_EQ(s.rows[i].interest, want[i].interest);
      EXPECT_EQ(s.rows[i].balance, want[i].balance);
    }
    // Principal is not compared above; it is checked here, as payment less interest and as the
    // drop in the balance.
    expectAddsUp(t, s);
  }
}

TEST(LenderScheduleTest, ATermStopsWithTheBalanceUnpaidAndLeapFebruariesCostMore) {
  LenderTerms t = terms(15'000'000, 6'500'000, 360, 94'810);
  t.term = 60;
  const LenderSchedule s = figures::lenderSchedule(t);
  ASSERT_EQ(s.rows.size(), 60u);
  EXPECT_EQ(s.unpaidBalance, s.rows.back().balance);
  EXPECT_GT(s.unpaidBalance, 0);
  // The term ends before any capping, so the last payment is the regular one.
  EXPECT_EQ(s.finalPayment, 94'810);

  EXPECT_EQ(figures::monthInterestCents(10'000'000, 10'000'000, false), 83'333);
  EXPECT_EQ(figures::monthInterestCents(10'000'000, 10'000'000, true), 86'310);  // x 29/28
  EXPECT_EQ(figures::monthInterestCents(20'100, 6'000'000, false), 101);         // 100.5 up
  EXPECT_TRUE(figures::isLeapYear(2028));
  EXPECT_FALSE(figures::isLeapYear(2100));
  EXPECT_TRUE(figures::isLeapYear(2000));
}

}  // namespace
