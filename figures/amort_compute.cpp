#include "figures/amort_compute.h"

#include <cmath>

#include "console/cents.h"
#include "figures/level_payment.h"

namespace figures::schedule {
namespace {

using console::centRound;

// Extra interest of a leap-year February; this exact decimal, not 29/28.
constexpr double kLeapFebruaryFactor = 1.03571428571;

// A balance below this is an overshoot: the 32-bit float nearest to -0.005, read as 64 bits.
constexpr double kOvershoot = static_cast<double>(-0.005f);

}  // namespace

float monthlyRate(float yearlyRate) {
  return static_cast<float>(static_cast<double>(yearlyRate) / 1200);
}

bool rateCountsForNothing(float yearlyRate) {
  const double rate = monthlyRate(yearlyRate);
  return 1 + rate == 1;
}

float calculatedPayment(double loanAmount, float yearlyRate, float months) {
  return static_cast<float>(
      centRound(schedulePayment(loanAmount, monthlyRate(yearlyRate), months)));
}

bool nextPayment(float& paymentNo, float rowLimit) {
  const float next = static_cast<float>(paymentNo + 1.0);
  if (next == paymentNo) return false;
  paymentNo = next;
  return paymentNo <= rowLimit;
}

float lastMonthPayment(float interest, float principal) {
  return static_cast<float>(static_cast<double>(interest) + principal);
}

Run::Run(const Terms& terms) : terms_(terms) {
  row_.month = static_cast<float>(terms.firstMonth - 1.0);  // the loop advances before it computes
  row_.year = terms.firstYear;
  monthlyRate_ = schedule::monthlyRate(terms.yearlyRate);
  payment_ = terms.levelPayment ? schedulePayment(terms.loanAmount, monthlyRate_, terms.months)
                                : terms.payment;
  payment_ = static_cast<float>(centRound(payment_));
  // A term under one month runs no month at all: its totals are these start values.
  row_.balance = terms.loanAmount;
  months_ = terms.mortgageTerm > 0 ? terms.mortgageTerm : terms.months;
  row_.paymentNo = 1;
}

void Run::computeMonth() {
  Row& r = row_;
  if (r.month == 12) {
    r.month = 1;
    r.year = static_cast<float>(r.year + 1.0);
  } else {
    r.month = static_cast<float>(r.month + 1.0);
  }
  if (r.year >= 100) r.year = static_cast<float>(r.year - 100.0);

  r.leapFebruary = terms_.chargeFeb29 && r.month == 2 && std::fmod(r.year, 4.0f) == 0;
  double interest = monthlyRate_ * r.balance;
  if (r.leapFebruary) interest *= kLeapFebruaryFactor;
  r.interest = static_cast<float>(centRound(static_cast<float>(interest)));

  r.totalInterestPaid = static_cast<float>(static_cast<double>(r.totalInterestPaid) + r.interest);
  r.interestToDate += r.interest;
  r.principal = static_cast<float>(static_cast<double>(payment_) - r.interest);

  const bool payOff = !terms_.termLess && (r.principal > r.balance || r.paymentNo == months_);
  if (payOff) {
    r.principal = static_cast<float>(r.balance);
    r.balance = 0;
  } else {
    r.balance -= r.principal;
  }
  r.principalToDate += r.principal;
  r.finalPayment = lastMonthPayment(r.interest, r.principal);

  // A payment larger than what is left: the row keeps its full principal, the final payment
  // gives the excess back. Applied in every month, so no later month shows negative interest.
  if (r.balance < kOvershoot) {
    r.finalPayment = static_cast<float>(static_cast<double>(r.principal) + r.interest + r.balance);
    r.balance = 0;
    r.principalToDate = terms_.loanAmount;
  }
}

bool Run::run(const MonthRow& month) {
  for (bool more = row_.paymentNo <= months_; more; more = nextPayment(row_.paymentNo, months_)) {
    computeMonth();
    if (!month(row_)) return false;
    if (terms_.interestByYear && row_.month == 12) row_.interestToDate = 0;
    if (row_.balance == 0) break;
  }
  return true;
}

}  // namespace figures::schedule
