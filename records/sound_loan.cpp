#include "records/sound_loan.h"

namespace records {

BalanceStanding standingOf(const figures::LoanBalance& balance, const figures::PaymentRecord& last) {
  using Next = BalanceStanding::Next;
  BalanceStanding s;
  s.sameBalance = balance.currentBalance == last.newBalance;
  // Payment numbers are 32-bit figures: the one after the last is worked in that width.
  const float after = last.paymentNumber + 1.0F;
  if (balance.nextPaymentNumber == after)
    s.next = Next::AfterLast;
  else if (balance.nextPaymentNumber == last.paymentNumber)
    s.next = Next::Last;
  else if (balance.nextPaymentNumber > last.paymentNumber)
    s.next = Next::Ahead;
  else
    s.next = Next::Behind;
  return s;
}

}  // namespace records
