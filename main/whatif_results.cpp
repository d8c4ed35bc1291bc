/*
 * Turns the loan factors into the figures and lines on the What-If screen. Each redraw reads the
 * shared factors, shows those that are set and, once none is zero, works out payment, total
 * interest, total of payments and ratios in that order, as each builds on the one before. The
 * results stay in the What-If state, where the term search later reads the payment.
 */
#include "main/whatif_results.h"

#include "console/screen_writes.h"
#include "figures/level_payment.h"

namespace whatif {

namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::chr;
using console::formattedAt;
using console::rep;

// Add-on interest: the whole term's interest is added up front and spread evenly.
double simplePayment(const ktmain::LoanFactors& f) {
  // At 10 % on 1,200 over 12 months the interest is 120, so the payment is 1,320 / 12 = 110. A
  // zero term must not get here.
  return (f.ratePercent * f.termMonths * f.principal / 1200 + f.principal) / f.termMonths;
}

void showRatios(Console& con, ktmain::MainState& st) {
  WhatIfState& w = st.whatIf;
  const ktmain::LoanFactors& f = st.factors;
  // A twelfth as the 32-bit 0.08333, not 1/12: a 10 % add-on loan reads 10.000 this way.
  const double twelfth = static_cast<double>(0.08333f);
  w.paybackRatio = w.totalPayments / f.principal;
  // Interest of 120 on 1,200 over 12 months gives 120 / (1,200 * 0.08333 * 12) * 100, shown as
  // 10.000.
  w.trueAnnualRate = w.totalInterest / (f.principal * twelfth * f.termMonths) * 100;
  con.colour(14, 0);
  at(con, 16, 9, "Payback ratio =");
  con.colour(11, 0);
  formattedAt(con, 16, 25, "###.##", {w.paybackRatio});
  con.colour(14, 0);
  at(con, 16, 31, ":1.00");
  con.colour(14, 0);
  at(con, 18, 54, "percent");
  formattedAt(con, 18, 47, "##.### ", {w.trueAnnualRate});
  at(con, 18, 19, "  True `annual' interest is");
}

}  // namespace

void showResults(Console& con, ktmain::MainState& st) {
  WhatIfState& w = st.whatIf;
  const ktmain::LoanFactors& f = st.factors;
  // Figures too wide for their pictures spill to the right; these cells take the spill.
  for (int row : {10, 12, 14, 16, 18}) blanksAt(con, row, 73, 5);
  // The factor pictures end at column 35 and the grid's divider stands at 38, so only 36 and 37
  // may be blanked.
  for (int row : {10, 12, 14}) blanksAt(con, row, 36, 2);

  if (f.principal != 0) {
    con.colour(11, 0);
    formattedAt(con, 10, 21, "  ##,###,###.##", {f.principal});
  }
  if (f.ratePercent != 0) formattedAt(con, 12, 22, "        ##.##%", {f.ratePercent});
  if (f.termMonths != 0) {
    // Both pictures end at column 35, so "month" leaves no stray "s" from "months".
    if (f.termMonths == 1) formattedAt(con, 14, 23, "    ### month", {f.termMonths});
    else formattedAt(con, 14, 22, "    ### months", {f.termMonths});
  }
  // Leaving here keeps the earlier payment and totals, and keeps zero out of the divisions below.
  if (f.principal == 0 || f.ratePercent == 0 || f.termMonths == 0) return;

  // This replaces a typed payment with the one that fits the whole-month term found from it.
  w.monthlyPayment = w.simpleInterest
                         ? simplePayment(f)
                         : figures::whatIfPayment(f.principal, f.ratePercent, f.termMonths);
  con.colour(11, 0);
  formattedAt(con, 10, 59, "  #,###,###.##", {w.monthlyPayment});
  w.totalInterest = w.monthlyPayment * f.termMonths - f.principal;
  formattedAt(con, 12, 59, "  #,###,###.##", {w.totalInterest});
  formattedAt(con, 14, 59, "  #,###,###.##", {f.principal});
  w.totalPayments = w.totalInterest + f.principal;
  formattedAt(con, 16, 59, "  #,###,###.##", {w.totalPayments});
  con.colour(14, 0);
  showRatios(con, st);
}

void drawGrid(Console& con) {
  con.colour(11, 0);
  for (int row : {9, 11, 13, 15, 17, 19}) at(con, row, 9, rep(64, 196));
  // The junctions overwrite the horizontal lines, so they must come after them.
  at(con, 9, 38, chr(194));
  for (int row : {10, 12, 14, 16}) at(con, row, 38, chr(179));
  for (int row : {11, 13, 15}) at(con, row, 38, chr(197));
  at(con, 17, 38, chr(193));
  at(con, 5, 32, " Change factors to observe new results...");
}

void drawFrame(Console& con) {
  con.colour(14, 0);
  at(con, 3, 4, rep(74, 205));
  at(con, 23, 4, rep(74, 205));
  for (int row = 4; row <= 22; ++row) {
    at(con, row, 3, chr(186));
    at(con, row, 78, chr(186));
  }
  at(con, 3, 3, chr(201));
  at(con, 3, 78, chr(187));
  at(con, 23, 3, chr(200));
  at(con, 23, 78, chr(188));
}

}  // namespace whatif
