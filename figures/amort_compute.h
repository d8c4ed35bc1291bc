#pragma once
// The arithmetic of a schedule: its terms in, its rows out. Every width is the one a schedule
// has always been worked in (the figures are 32-bit floats on purpose, the balance and the
// sums 64-bit); each result is narrowed where it is stored, and the cents depend on it.
#include <functional>

namespace figures::schedule {

// What a schedule is run on, as its questions were answered.
struct Terms {
  double loanAmount = 0;
  float yearlyRate = 0;       // percent
  float months = 0;           // the amortization
  float firstMonth = 0;       // 1-12
  float firstYear = 0;        // two digits
  bool levelPayment = false;  // the calculated payment taken: worked out again, unrounded
  float payment = 0;          // the payment typed, where the calculated one is not taken
  bool termLess = false;      // the term is less than the amortization: no last-month cap
  float mortgageTerm = 0;     // above 0 the run stops after this many months
  bool chargeFeb29 = false;
  bool interestByYear = false;  // interestToDate starts again from 0 after every December
};

// One month of the run, its figures and the running values after it; before the first month,
// the start values (the month before the first, the whole loan owing, nothing paid).
struct Row {
  float paymentNo = 0;
  float month = 0;
  float year = 0;  // two digits
  float interest = 0;
  float principal = 0;
  double balance = 0;
  double interestToDate = 0;
  double principalToDate = 0;
  float totalInterestPaid = 0;
  float finalPayment = 0;     // what the last month owes, after the overshoot adjustment
  bool leapFebruary = false;  // a charged leap February: its row stands out
};

// The yearly rate / 1200, narrowed to 32 bits.
float monthlyRate(float yearlyRate);

// True for a yearly rate whose monthly rate adds nothing to 1 in 64 bits (0 among them): the
// payment formula would divide by zero.
bool rateCountsForNothing(float yearlyRate);

// The payment a schedule offers: the level payment to the cent, in 32 bits.
float calculatedPayment(double loanAmount, float yearlyRate, float months);

// Steps `paymentNo` on; false when the run has no month left: past the row limit, or at the
// count a 32-bit counter can no longer step past (so no limit, however large, runs for ever).
bool nextPayment(float& paymentNo, float rowLimit);

// The last month's interest plus principal, without the overshoot adjustment.
float lastMonthPayment(float interest, float principal);

// A month's row handed on; false abandons the run.
using MonthRow = std::function<bool(const Row& row)>;

class Run {
 public:
  // The set-up: the monthly rate, the payment used (to the cent), the start values, and the
  // months run (the mortgage term where one is given).
  explicit Run(const Terms& terms);

  float monthlyRate() const { return monthlyRate_; }
  float payment() const { return payment_; }
  float months() const { return months_; }
  // The start values; after run(), the running values where it ended.
  const Row& row() const { return row_; }

  // The months, each computed and handed to `month`, until the balance is exactly 0 or the
  // run has no month left. False when `month` abandons the run.
  bool run(const MonthRow& month);

 private:
  // One month: advances the month, computes interest, principal, sums and balance, caps the
  // last payment and applies the overshoot adjustment.
  void computeMonth();

  Terms terms_;
  float monthlyRate_ = 0;
  float payment_ = 0;
  float months_ = 0;
  Row row_;
};

}  // namespace figures::schedule
