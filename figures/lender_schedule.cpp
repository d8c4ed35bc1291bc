#include "figures/lender_schedule.h"

namespace figures {
namespace {

using Wide = __int128;

// n / d rounded to the nearest whole, halves away from zero (d > 0).
std::int64_t roundedQuotient(Wide n, Wide d) {
  const Wide half = n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
  return static_cast<std::int64_t>(half);
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

std::int64_t monthInterestCents(std::int64_t balanceCents, std::int64_t rateMillionths,
                                bool leapFebruary) {
  // balance x rate / 100 / 12, the rate in millionths of a percent: / 1'200'000'000.
  Wide n = static_cast<Wide>(balanceCents) * rateMillionths;
  Wide d = 1'200'000'000;
  if (leapFebruary) n *= 29, d *= 28;
  return roundedQuotient(n, d);
}

LenderSchedule lenderSchedule(const LenderTerms& t) {
  LenderSchedule s;
  const int last = t.term > 0 && t.term < t.months ? t.term : t.months;
  std::int64_t balance = t.principalCents;
  int year = t.firstYear, month = t.firstMonth;
  for (int n = 1; n <= last && balance > 0; ++n) {
    LenderRow r;
    r.number = n;
    r.year = year;
    r.month = month;
    r.interest = monthInterestCents(balance, t.rateMillionths,
                                    t.leapFebruaries && month == 2 && isLeapYear(year));
    r.principal = t.paymentCents - r.interest;
    // The amortization's last month, or a payment that covers what is owed, clears it.
    if (r.principal >= balance || n == t.months) r.principal = balance;
    r.payment = r.interest + r.principal;
    balance -= r.principal;
    r.balance = balance;
    s.totalPaid += r.payment;
    s.totalInterest += r.interest;
    s.totalPrincipal += r.principal;
    s.finalPayment = r.payment;
    s.rows.push_back(r);
    if (++month > 12) month = 1, ++year;
  }
  s.unpaidBalance = balance;
  return s;
}

}  // namespace figures
