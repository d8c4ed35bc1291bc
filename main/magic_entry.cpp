#include "main/magic_entry.h"

#include "console/screen_writes.h"
#include "figures/level_payment.h"
#include "figures/magic_figures.h"
#include "main/control_files.h"

namespace magic {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::formattedAt;
using figures::magicPayment;
using figures::magic::rateCountsAsZero;
using figures::magic::usableLevelPayment;

// Any amount but 0; the typed text stays where it was typed until the figure covers it.
double enterPrincipal(Console& con) {
  for (;;) {
    con.position(5, 26);
    const double principal = con.enterDouble("");
    if (principal != 0) return principal;
    blanksAt(con, 5, 27, 23);
  }
}

// Not 0, below 99, and not a fraction between 0 and 1 (the rate typed as .085).
double enterRate(Console& con) {
  for (;;) {
    con.position(6, 1);
    const double rate = con.enterDouble("  Percent Interest?            ");
    if (rate >= 99) {
      blanksAt(con, 6, 8, 40);
      at(con, 13, 23, "as an integer and decimal fraction...");
    } else if (rate > 0 && rate < 1) {
      blanksAt(con, 6, 8, 40);
      at(con, 13, 43, "as an integer...");
    } else if (rate == 0 || rateCountsAsZero(rate)) {
      blanksAt(con, 6, 8, 40);
    } else {
      return rate;
    }
  }
}

// Any term but 0, and none that leaves the payment without a figure (a term so short that
// it divides by zero like 0 does, or one whose figures pass every number).
double enterTerm(Console& con, double principal, double rate) {
  for (;;) {
    con.position(7, 1);
    const double term = con.enterDouble("  Term (in months)?           ");
    if (term != 0 && usableLevelPayment(magicPayment(principal, rate, term), term, principal))
      return term;
    blanksAt(con, 7, 8, 40);
  }
}

}  // namespace

void enterLoan(Console& con, ktmain::MainState& st) {
  ktmain::LoanFactors& loan = st.factors;
  con.colour(14, 0, 12);
  ktmain::readControlText(con, "kt1032.cxx");
  at(con, 2, 28, "Present ");

  con.colour(11, 0);
  at(con, 5, 1, "         Principal?");
  con.colour(3, 0);
  at(con, 13, 30, "Enter amount financed...");
  con.colour(11, 0);
  loan.principal = enterPrincipal(con);
  at(con, 5, 19, ":");
  formattedAt(con, 5, 21, "  #,###,###.##", {loan.principal});

  con.colour(3, 0);
  at(con, 13, 23, "Enter interest rate as an integer...");
  con.colour(11, 0);
  loan.ratePercent = enterRate(con);
  at(con, 6, 19, ":");
  formattedAt(con, 6, 21, "       ##.###%     ", {loan.ratePercent});

  con.colour(3, 0);
  at(con, 13, 19, "Enter the length of the contract in months...");
  con.colour(11, 0);
  loan.termMonths = enterTerm(con, loan.principal, loan.ratePercent);
  at(con, 7, 19, ":");
  formattedAt(con, 7, 21, "         #####", {loan.termMonths});

  st.magic.regularPayment = magicPayment(loan.principal, loan.ratePercent, loan.termMonths);
  con.colour(3, 0);
  at(con, 11, 19, "Select any proposed (higher) payment amount...");
  con.colour(11, 0);
  formattedAt(con, 4, 2, "   Payments equal:      ##,###.##", {st.magic.regularPayment});
}

}  // namespace magic
