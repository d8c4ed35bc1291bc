#include "figures/amort_compute.h"

#include <cmath>

#include "console/cents.h"

namespace amortization {
namespace {

using console::centRound;

// Extra interest of a leap-year February; this exact decimal, not 29/28.
constexpr double kLeapFebruaryFactor = 1.03571428571;

// A balance below this is an overshoot: the 32-bit float nearest to -0.005, read as 64 bits.
constexpr double kOvershoot = static_cast<double>(-0.005f);

bool yes(Answer a) { return a == Answer::Yes; }

}  // namespace

float levelPayment(double loanAmount, float monthlyRate, float months) {
  const double i = monthlyRate;
  const double factor = 1 - std::pow(1 + i, -static_cast<double>(months));
  return static_cast<float>(i / factor * loanAmount);
}

bool rateCountsForNothing(float yearlyRate) {
  const double monthlyRate = static_cast<float>(static_cast<double>(yearlyRate) / 1200);
  return 1 + monthlyRate == 1;
}

void calculatePayment(AmortSchedule& s) {
  s.monthlyRate = static_cast<float>(static_cast<double>(s.yearlyRate) / 1200);
  s.calcPayment =
      static_cast<float>(centRound(levelPayment(s.loanAmount, s.monthlyRate, s.amortMonths)));
}

void prepareRun(AmortSchedule& s) {
  s.rowMonth = static_cast<float>(s.rowMonth - 1.0);  // the loop advances before it computes
  s.monthlyRate = static_cast<float>(static_cast<double>(s.yearlyRate) / 1200);
  if (yes(s.paymentAccepted)) s.payment = levelPayment(s.loanAmount, s.monthlyRate, s.amortMonths);
  s.payment = static_cast<float>(centRound(s.payment));
  s.loanBalance = s.loanAmount;
  s.interestToDate = 0;
  s.principalToDate = 0;
  s.totalInterestPaid = 0;
  // A term under one month runs no month at all; its totals must not show the figures of an
  // earlier schedule.
  s.monthInterest = 0;
  s.monthPrincipal = 0;
  s.finalPayment = 0;
}

void limitRun(AmortSchedule& s) {
  if (s.mortgageTerm > 0) s.amortMonths = s.mortgageTerm;
  s.rowLimit = s.amortMonths;
  s.paymentNo = 1;
}

bool nextPayment(AmortSchedule& s) {
  const float next = static_cast<float>(s.paymentNo + 1.0);
  if (next == s.paymentNo) return false;
  s.paymentNo = next;
  return s.paymentNo <= s.rowLimit;
}

bool computeMonth(AmortSchedule& s) {
  if (s.rowMonth == 12) {
    s.rowMonth = 1;
    s.rowYear = static_cast<float>(s.rowYear + 1.0);
  } else {
    s.rowMonth = static_cast<float>(s.rowMonth + 1.0);
  }
  if (s.rowYear >= 100) s.rowYear = static_cast<float>(s.rowYear - 100.0);

  const bool leapFebruary =
      yes(s.chargeFeb29) && s.rowMonth == 2 && std::fmod(s.rowYear, 4.0f) == 0;
  double interest = s.monthlyRate * s.loanBalance;
  if (leapFebruary) interest *= kLeapFebruaryFactor;
  s.monthInterest = static_cast<float>(centRound(static_cast<float>(interest)));

  s.totalInterestPaid = static_cast<float>(static_cast<double>(s.totalInterestPaid) + s.monthInterest);
  s.interestToDate += s.monthInterest;
  s.monthPrincipal = static_cast<float>(static_cast<double>(s.payment) - s.monthInterest);

  const bool payOff = !yes(s.termLess) && (s.monthPrincipal > s.loanBalance || s.paymentNo == s.amortMonths);
  if (payOff) {
    s.monthPrincipal = static_cast<float>(s.loanBalance);
    s.loanBalance = 0;
  } else {
    s.loanBalance -= s.monthPrincipal;
  }
  s.principalToDate += s.monthPrincipal;
  s.finalPayment = lastMonthPayment(s);

  // A payment larger than what is left: the row keeps its full principal, the final payment
  // gives the excess back. Applied in every month, so no later month shows negative interest.
  if (s.loanBalance < kOvershoot) {
    s.finalPayment = static_cast<float>(static_cast<double>(s.monthPrincipal) + s.monthInterest +
                                        s.loanBalance);
    s.loanBalance = 0;
    s.principalToDate = s.loanAmount;
  }
  return leapFebruary;
}

bool runMonths(AmortSchedule& s, bool interestByYear, const MonthRow& month) {
  for (bool more = s.paymentNo <= s.rowLimit; more; more = nextPayment(s)) {
    const bool leapFebruary = computeMonth(s);
    if (!month(s, leapFebruary)) return false;
    if (interestByYear && s.rowMonth == 12) s.interestToDate = 0;
    if (s.loanBalance == 0) break;
  }
  return true;
}

float lastMonthPayment(const AmortSchedule& s) {
  return static_cast<float>(static_cast<double>(s.monthInterest) + s.monthPrincipal);
}

}  // namespace amortization
