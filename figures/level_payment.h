#pragma once
// The level monthly payment, four ways. Each serves one record and gives the figure its screens
// have always shown; the widths and the orders differ in the last bit, and through the rounding
// after them in the cent, so none stands in for another.
#include <cmath>

namespace figures {

// The schedule's (ktmain's schedule, ktexport's): 32-bit rate and months worked in 64 bits and
// narrowed to 32, not rounded to the cent. Its record keeps 32-bit figures; every row's cents
// come from this float.
inline float schedulePayment(double loanAmount, float monthlyRate, float months) {
  const double i = monthlyRate;
  const double factor = 1 - std::pow(1 + i, -static_cast<double>(months));
  return static_cast<float>(i / factor * loanAmount);
}

// Mortgage 'Magic''s: P x (r / ((1 - (1 + r/1200)^-n) x 1200)) in 64 bits, the rate divided
// before the principal multiplies it; the regular and proposed payments, the months and the
// savings Magic shows are worked on from it.
inline double magicPayment(double principal, double ratePercent, double months) {
  const double growth = 1 + ratePercent / 1200;
  const double discount = std::pow(growth, -months);
  const double divisor = (1 - discount) * 1200;
  return principal * (ratePercent / divisor);
}

// What-If's: P x r / ((1 - (1 + r/1200)^-n) x 1200) in 64 bits, principal times rate first, so
// its last bit can differ from Magic's for the same loan; What-If's totals and ratios come
// from it.
inline double whatIfPayment(double principal, double ratePercent, double termMonths) {
  return principal * ratePercent / ((1 - std::pow(1 + ratePercent / 1200, -termMonths)) * 1200);
}

// The payment log's (kt777o and existing): i / (1 - (1 + i)^-n) x A with i = rate / 1200,
// carried with a 64-bit mantissa (long double): the minimum a posting asks, and the figures
// the loan's files hold, were always worked this wide. Where 1 + i is 1 even then (a rate of
// 0 or next to it) the payment is A / n, the payment without interest.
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
