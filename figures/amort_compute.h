#pragma once
// The arithmetic of a schedule: the level payment, the run set-up and one month of the run.
// Every width is the record's; each result is narrowed where it is stored.
#include <functional>

#include "main/amortization_state.h"

namespace amortization {

// The level payment of `months` payments at `monthlyRate`, narrowed to 32 bits (not rounded
// to the cent).
float levelPayment(double loanAmount, float monthlyRate, float months);

// True for a yearly rate whose monthly rate adds nothing to 1 in 64 bits (0 among them): the
// payment formula would divide by zero.
bool rateCountsForNothing(float yearlyRate);

// Sets `monthlyRate` and the cent-rounded `calcPayment` from the loan figures.
void calculatePayment(AmortSchedule& s);

// Run set-up before the headers: month before the first, the payment used, the start values.
void prepareRun(AmortSchedule& s);
// Run set-up after the headers: the mortgage term shortens the run; the first payment number.
void limitRun(AmortSchedule& s);
// Steps `paymentNo` on; false when the run has no month left: past the row limit, or at the
// count a 32-bit counter can no longer step past (so no limit, however large, runs for ever).
bool nextPayment(AmortSchedule& s);

// One month: advances the month, computes interest, principal, sums and balance, caps the
// last payment and applies the overshoot adjustment. True when the month is a charged leap
// February (its row stands out).
bool computeMonth(AmortSchedule& s);

// The months of a run after limitRun, each computed and handed to `month` (with whether it is
// a charged leap February), until the balance is exactly 0 or the run has no month left.
// With `interestByYear` (the printed schedule), interestToDate starts again from 0 after every
// December row. False when `month` abandons the run by returning false.
using MonthRow = std::function<bool(const AmortSchedule& s, bool leapFebruary)>;
bool runMonths(AmortSchedule& s, bool interestByYear, const MonthRow& month);

// The last month's interest plus principal, without the overshoot adjustment.
float lastMonthPayment(const AmortSchedule& s);

}  // namespace amortization
