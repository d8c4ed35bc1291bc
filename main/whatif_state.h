#pragma once
// Working record of the What-If analyzer. Every entry passes through a 32-bit item, so the
// factors carry single precision even though LoanFactors holds them as 64-bit values.

namespace whatif {

struct WhatIfState {
  bool simpleInterest = false;  // false: compounded; true: simple (add-on) interest

  // The number of the latest principal, rate and term entry (0 for empty or not a number);
  // they carry over from one visit to the next.
  float principalEntry = 0;
  float rateEntry = 0;
  float termEntry = 0;

  // The last accepted value of each factor: a negative entry brings it back.
  float keptPrincipal = 0;
  float keptRate = 0;
  float keptTerm = 0;

  float paymentEntry = 0;     // the typed payment less one cent
  double monthlyPayment = 0;  // shown at 10, 59 and used by the term search; kept across visits
  double totalInterest = 0;
  double totalPayments = 0;
  double paybackRatio = 0;
  double trueAnnualRate = 0;

  float passCount = 0;      // principal prompts since entry
  float resultCount = 0;    // result steps since entry
  float termHintCount = 0;  // term steps, for the hints of row 22
  float termHintShown = 0;  // 1 once the find-term hint was offered; never reset in a run
};

}  // namespace whatif
