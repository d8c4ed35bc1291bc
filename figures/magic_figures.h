#pragma once
// The arithmetic of Mortgage 'Magic', apart from the screen: plain figures in, plain figures
// out; its level payment is figures::magicPayment (figures/level_payment.h).
namespace figures::magic {

// Taken off every typed payment: the 32-bit -0.01, widened, so "877.58" becomes 877.57000...
inline constexpr double kLessOneCent = static_cast<double>(-0.01f);

// Past this many months a payment is taken never to clear the loan (the balance is creeping
// towards a level above zero or not moving at all).
inline constexpr double kLongestPayoff = 1e6;

// What the formula gives for these entries can be shown and analysed (not NaN, not infinite,
// and its total interest neither).
bool usableLevelPayment(double payment, double months, double principal);

// A rate so small that 1 + r/1200 is 1 divides by zero like a rate of 0.
bool rateCountsAsZero(double ratePercent);

// regularPayment x k / 12 - 1: the k/12 suggestion, a dollar below.
double suggestedPayment(double regularPayment, double twelfths);

enum class Payoff {
  Found,         // payoffMonths payments before the one that clears the balance
  ClearsAtOnce,  // the first payment clears it (a pay-off term of 0)
  NeverClears,   // the balance does not fall, or not to 0 within kLongestPayoff months
};

struct PayoffRun {
  Payoff payoff = Payoff::Found;
  double months = 0;   // Found: the payments before the clearing one; NeverClears: those tried
  double balance = 0;  // the running balance where the pay-off stopped
};

// Pays `payment` month by month from `principal`.
PayoffRun simulatePayoff(double payment, double principal, double ratePercent);

// Whether some payment pays the loan off earlier. The one tried leaves half a cent owing after
// the first month (any higher payment clears the loan at once) and must stand a cent above the
// regular payment. A negative principal, a term of a month or less, or a rate that takes the
// whole balance in a month has none; a wrong "none" only brings the choice up after a refusal.
bool hasEarlierPayoff(double principal, double ratePercent, double regularPayment);

// Months saved as whole years and the months left over: 12 at a time while more than 11.
void splitMonthsSaved(double monthsSaved, double& years, double& months);

// A ratio of saved interest; 0/0 (nothing saved out of nothing) counts as 0.
double ratioOrZero(double quotient);

// The value as a picture with this many decimals shows it (halves away from zero).
double shownValue(double value, int decimals);

// The 32-bit copy of a figure; beyond the 32-bit range it is infinite, which no picture shows
// as a figure.
float singleCopy(double value);

// Column of the "(" before the months saved on row 7 (0: none).
int monthsSavedParenColumn(double monthsSaved);
// Column of the "(" before the interest saved on row 9 (0: none).
int interestSavedParenColumn(double interestSaved);

}  // namespace figures::magic
