#pragma once
// Working record of Mortgage 'Magic'. The loan itself (principal, ratePercent, termMonths) is
// MainState::factors, shared with What-If and the schedule; firstPass and noteShown are in
// MainState as well, since the main menu sets them before every visit.

namespace magic {

struct MagicLoan {
  double regularPayment = 0;   // level payment of the loan as entered
  double proposedPayment = 0;  // typed less one cent; then the level payment for payoffMonths
  double payoffMonths = 0;
  double balance = 0;  // running balance of the pay-off
  double regularInterest = 0;
  double payoffInterest = 0;
  double yearsEarly = 0;
  double monthsEarly = 0;
  float reductionPercent = 0;
  double excessYield = 0;

  // The Noted Results table.
  float notedRow = 0;     // 0-4: the row written last
  float sampleCount = 0;  // results noted in this visit, also the sample number shown
  float notedPayment = 0;
  float notedTerm = 0;
  float notedSavings = 0;
};

}  // namespace magic
