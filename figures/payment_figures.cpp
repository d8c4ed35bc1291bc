/*
 * Works out what a posting asks for, how a payment divides, and whether the results can be stored
 * as finite numbers. Only PaymentSums keeps state between calls. storablePosting takes amounts
 * already settled, runs splitPayment on them and passes the new balance to storableLoan, which
 * tests the derived figures with storableAmount.
 */
#include "figures/payment_figures.h"

#include <cmath>

#include "console/cents.h"

namespace figures {

using console::centRound;

namespace {

// The balance and its month's interest at i = rate / 1200.
double withMonthInterest(double balance, double i) { return balance + balance * i; }

}  // namespace

double chargedRate(double typedRate) { return typedRate < 0 ? kNegligibleRate : typedRate; }

// The 32-bit 0.01 widens to about 0.00999999978, so a balance held as the double 0.01 is above the
// limit and not paid.
bool isPaidBalance(double balance) { return balance <= static_cast<double>(0.01f); }

double minimumPayment(const LoanTerms& terms, const MinimumBasis& basis, double held) {
  const double i = terms.interestRate / 1200;
  double payment = amortizedPayment(terms.loanAmount, terms.interestRate, terms.contractMonths);
  if (!std::isfinite(payment)) payment = withMonthInterest(basis.previousBalance, i);
  const double minimum = std::isfinite(payment) ? payment : held;
  if (basis.contractPaid) return 0;
  // The test leaves out the interest but the amount returned includes it: with 1000 owing at 12
  // percent, a level payment of 1005 becomes 1010, while 995 stays.
  if (!basis.isNewLoan && basis.currentBalance != terms.loanAmount &&
      minimum > basis.previousBalance)
    return withMonthInterest(basis.previousBalance, i);
  return minimum;
}

double payOffAmount(double balance, double interestRate) {
  return balance * interestRate / 1200 + balance;
}

PostingAmounts settleTypedAmount(PostingAmounts a) {
  // Previous is set before the sign is looked at, so a typed -50 posts 0 but stays in previous.
  // With previous 300 and minimum 500, typing 0 posts 300 and lowers the minimum to 300.
  if (a.actual == 0)
    a.actual = a.previous;
  else
    a.previous = a.actual;
  if (a.actual < 0) {
    a.actual = 0;
  } else if (a.actual == 0) {
    a.actual = a.minimum;
  } else if (a.actual < a.minimum) {
    a.minimum = a.actual;
  }
  return a;
}

PaymentSplit splitPayment(double previousBalance, double interestRate, double payment) {
  PaymentSplit s;
  s.interest = previousBalance * interestRate / 1200;
  // A payment below the interest makes the principal negative: 1000 at 12 percent with 0 paid
  // gives principal -10 and a new balance of 1010.
  s.principal = centRound(payment) - centRound(s.interest);
  s.newBalance = centRound(previousBalance) - centRound(s.principal);
  return s;
}

bool storableAmount(double amount) {
  // A finite amount can still overflow when scaled to cents: 1e307 times 100 is infinite, so it is
  // refused.
  return std::isfinite(amount) && std::isfinite(centRound(amount)) && std::isfinite(amount * 100);
}

bool storableLoan(const LoanTerms& terms, double balance) {
  if (!storableAmount(terms.loanAmount) || !storableAmount(balance)) return false;
  if (!std::isfinite(terms.interestRate) || !std::isfinite(terms.contractMonths)) return false;
  if (!storableAmount(balance * terms.interestRate / 1200)) return false;
  if (!storableAmount(payOffAmount(balance, terms.interestRate))) return false;
  if (!storableAmount(terms.loanAmount * terms.interestRate / 1200)) return false;
  // A term of 0 has no level payment; the pay-off stands in for it.
  if (terms.contractMonths == 0) return true;
  return storableAmount(amortizedPayment(terms.loanAmount, terms.interestRate, terms.contractMonths));
}

bool storablePosting(const LoanTerms& terms, double previousBalance, const PostingAmounts& settled) {
  if (!storableAmount(settled.actual) || !storableAmount(settled.previous)) return false;
  const PaymentSplit s = splitPayment(previousBalance, terms.interestRate, settled.actual);
  if (!storableAmount(s.interest) || !storableAmount(s.principal)) return false;
  return storableLoan(terms, s.newBalance);
}

void PaymentSums::addPayment(const PaymentRecord& record) {
  payments += centRound(record.paymentAmount);
  interest += centRound(record.interestApplied);
  principal += centRound(record.principalApplied);
}

void PaymentSums::addYear(const PaymentSums& year) {
  payments += year.payments;
  interest += year.interest;
  principal += year.principal;
}

void PaymentSums::addLastYear(const PaymentSums& year) {
  payments += centRound(year.payments);
  interest += centRound(year.interest);
  principal += centRound(year.principal);
}

double balanceBefore(const PaymentRecord& record) {
  // Undoes the subtraction in splitPayment: 995 left after a principal of 5 gives 1000.
  return centRound(record.newBalance) + centRound(record.principalApplied);
}

}  // namespace figures
