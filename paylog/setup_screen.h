#pragma once
// The set-up of a new loan ("Payment Computation Setup") and the level payment of a loan.
#include "console/console.h"
#include "paylog/paylog_state.h"

// The level monthly payment i / (1 - (1 + i)^-n) x A with i = rate / 1200, carried with a
// 64-bit mantissa. Where 1 + i is 1 even then (a rate of 0 or next to it) the payment is
// A / n, the payment without interest.
double amortizedPayment(double loanAmount, double interestRate, float contractMonths);

// The rate put in place of a negative one.
inline constexpr double kNegligibleRate = 1E-13;

LogNext runPaymentSetUp(console::Console& con, PaymentLogState& st);
