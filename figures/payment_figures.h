#pragma once
// The figures of the payment log apart from its screens: the level payment, the minimum a
// posting asks, what a typed amount stands for, the split into interest and principal, the
// paid rule and the cent-rounded sums of the log report. No screen and no file: every program
// that works on a loan's log computes with this code.
#include "figures/level_payment.h"
#include "figures/loan.h"

namespace figures {

// The rate put in place of a negative one.
inline constexpr double kNegligibleRate = 1E-13;

// The rate a loan is charged when `typedRate` is entered: a negative rate is kNegligibleRate.
double chargedRate(double typedRate);

// A balance at or below 0.01 held as a 32-bit float is a paid contract.
bool isPaidBalance(double balance);

// What the minimum payment of a posting depends on besides the terms.
struct MinimumBasis {
  double previousBalance = 0;  // the balance this payment is charged on
  double currentBalance = 0;
  bool isNewLoan = false;
  bool contractPaid = false;
};

// The minimum a posting asks: the level payment of the terms, capped at the pay-off (the
// previous balance and its month's interest, balance + balance x i) when a loan under way owes
// less than the level payment; 0 for a paid contract. Terms with no months to spread the loan
// over (a term of 0, which `existing` takes as typed) give no level payment: the pay-off is
// due, as for a final payment. Only figures past any range give `held` back, the minimum held
// before.
double minimumPayment(const LoanTerms& terms, const MinimumBasis& basis, double held);

// What a previous amount above the balance is offered as: the balance and its month's
// interest, balance x rate / 1200 + balance. Worked in this order it can differ from the
// minimum's cap in the last bit; each is posted as computed.
double payOffAmount(double balance, double interestRate);

// The amounts of one posting.
struct PostingAmounts {
  double actual = 0;    // as typed; once settled, the amount posted
  double previous = 0;  // the amount offered the next time
  double minimum = 0;
};

// What a typed amount stands for. 0 (an empty entry too) takes the previous amount, and the
// minimum where there is none; any other amount becomes the previous amount. A negative
// amount posts nothing (the month's interest goes onto the balance) and stays the previous
// amount as typed, so it is offered again; a payment below the minimum lowers the minimum to
// it.
PostingAmounts settleTypedAmount(PostingAmounts typed);

// One payment applied to a balance.
struct PaymentSplit {
  double interest = 0;    // previous balance x rate / 1200, as it is
  double principal = 0;   // the payment less the interest, each to the cent
  double newBalance = 0;  // the previous balance less the principal, each to the cent
};

PaymentSplit splitPayment(double previousBalance, double interestRate, double payment);

// Whether the figures a loan's files hold and its postings work out can all be stored finite:
// the amount to the cent, a month's interest on it, the level payment and the pay-off. A
// figure past that is refused at its entry.
bool storableAmount(double amount);
bool storableLoan(const LoanTerms& terms, double balance);
// The posting of `settled` amounts on `previousBalance`: every figure written finite.
bool storablePosting(const LoanTerms& terms, double previousBalance, const PostingAmounts& settled);

// Sums of a log's payments as the report keeps them.
struct PaymentSums {
  double payments = 0, interest = 0, principal = 0;

  // A record's amounts, each to the cent.
  void addPayment(const PaymentRecord& record);
  // A closed year's sums, as they stand.
  void addYear(const PaymentSums& year);
  // The last year's sums at the end of the log, each to the cent.
  void addLastYear(const PaymentSums& year);
};

// The balance before a record's payment, from its new balance and principal to the cent: what
// the year before it closed with.
double balanceBefore(const PaymentRecord& record);

}  // namespace figures
