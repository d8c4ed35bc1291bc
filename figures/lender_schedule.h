#pragma once
// A lender's schedule, worked in whole cents: each month's interest is the cent balance times
// the monthly rate, rounded to the cent (halves up); the principal is the payment less that
// interest; the last payment clears the balance to 0.00. Every row adds up, which the printed
// schedule (32-bit figures rounded one by one) cannot promise.
#include <cstdint>
#include <vector>

namespace figures {

struct LenderTerms {
  std::int64_t principalCents = 0;
  // The yearly rate in millionths of a percent, as typed (6.875 % is 6'875'000): a lender's
  // rate is the decimal written on the note, not its nearest binary fraction.
  std::int64_t rateMillionths = 0;
  int months = 0;              // the amortization
  std::int64_t paymentCents = 0;  // the level payment, to the cent
  int term = 0;                // a mortgage term shorter than the amortization; 0: none
  bool leapFebruaries = false;  // February of a leap year charged 29/28 of a month's interest
  int firstYear = 0, firstMonth = 0;  // of the first payment
};

struct LenderRow {
  int number = 0;
  int year = 0, month = 0;
  std::int64_t payment = 0, interest = 0, principal = 0, balance = 0;  // cents
};

struct LenderSchedule {
  std::vector<LenderRow> rows;
  std::int64_t totalPaid = 0, totalInterest = 0, totalPrincipal = 0;
  std::int64_t finalPayment = 0;   // the last row's payment
  std::int64_t unpaidBalance = 0;  // left at a mortgage term shorter than the amortization
};

// One month's interest on `balanceCents`, to the cent, halves away from zero.
std::int64_t monthInterestCents(std::int64_t balanceCents, std::int64_t rateMillionths,
                                bool leapFebruary);

bool isLeapYear(int year);

LenderSchedule lenderSchedule(const LenderTerms& terms);

}  // namespace figures
