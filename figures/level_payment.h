#pragma once
// The level monthly payment, four ways. Each screen shows the payment its own record gives,
// and those figures differ in the last cent or the last bit with the width and the order the
// formula is worked in; so each width and each order stays as it is, and none stands in for
// another.
#include <cmath>

namespace figures {

// The schedule's: 32-bit rate and months, worked in 64 bits, narrowed to 32 (not rounded to
// the cent). Its record holds 32-bit figures and every row's cents come from this float.
inline float schedulePayment(double loanAmount, float monthlyRate, float months) {
  const double i = monthlyRate;
  const double factor = 1 - std::pow(1 + i, -static_cast<double>(months));
  return static_cast<float>(i / factor * loanAmount);
}

// Mortgage 'Magic''s: P x (r / ((1 - (1 + r/1200)^-n) x 1200)) in 64 bits, the rate divided
// before it multiplies the principal; the pay-off months and savings are worked on from it.
inline double magicPayment(double principal, double ratePercent, double months) {
  const double growth = 1 + ratePercent / 1200;
  const double discount = std::pow(growth, -months);
  const double divisor = (1 - discount) * 1200;
  return principal * (ratePercent / divisor);
}

// What-If's: P x r / ((1 - (1 + r/1200)^-n) x 1200) in 64 bits, principal times rate first;
// What-If's totals and ratios are worked on from this figure.
inline double whatIfPayment(double principal, double ratePercent, double termMonths) {
  return principal * ratePercent / ((1 - std::pow(1 + ratePercent / 1200, -termMonths)) * 1200);
}

// The payment log's: i / (1 - (1 + i)^-n) x A with i = rate / 1200, carried with a 64-bit
// mantissa (long double), so the minimum a posting asks is the one the loan's files were
// written with. Where 1 + i is 1 even then (a rate of 0 or next to it) the payment is A / n,
// the payment without interest.
inline double amortizedPayment(double loanAmount, double interestRate, float contractMonths) {
  const double i = interestRate / 1200;
  const long double onePlus = 1.0L + static_cast<long double>(i);
  if (onePlus == 1.0L)
    return static_cast<double>(static_cast<long double>(loanAmount) /
                               static_cast<long double>(contractMonths));
  const long double discount = 1.0L - std::pow(onePlus, -static_cast<long double>(contractMonths));
  return static_cast<double>(static_cast<long double>(i) / discount *
                             static_cast<long double>(loanAmount));
}

}  // namespace figures
