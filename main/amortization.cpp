// The amortization schedule: preparer, parameters, the month-by-month run on the screen and
// the printer, and the question that starts another schedule or ends the feature.
#include "main/amortization.h"

#include <chrono>

#include "console/screen_writes.h"
#include "figures/amort_compute.h"
#include "main/amort_entry.h"
#include "main/amort_preparer.h"
#include "main/amort_printer.h"
#include "main/amort_screen.h"
#include "main/whatif.h"

namespace amortization {
namespace {

using console::Console;
using figures::schedule::Row;
using figures::schedule::Run;
using figures::schedule::Terms;
using ktmain::LoanFactors;
using ktmain::MainState;
using ktmain::Next;

Terms termsOf(const AmortSchedule& s, bool printing) {
  Terms t;
  t.loanAmount = s.loanAmount;
  t.yearlyRate = s.yearlyRate;
  t.months = s.amortMonths;
  t.firstMonth = s.rowMonth;
  t.firstYear = s.rowYear;
  t.levelPayment = s.paymentAccepted == Answer::Yes;
  t.payment = s.payment;
  t.termLess = s.termLess == Answer::Yes;
  t.mortgageTerm = s.mortgageTerm;
  t.chargeFeb29 = s.chargeFeb29 == Answer::Yes;
  // Printed, the interest column is the interest of the year so far.
  t.interestByYear = printing;
  return t;
}

void takeRow(AmortSchedule& s, const Row& r) {
  s.paymentNo = r.paymentNo;
  s.rowMonth = r.month;
  s.rowYear = r.year;
  s.monthInterest = r.interest;
  s.monthPrincipal = r.principal;
  s.loanBalance = r.balance;
  s.interestToDate = r.interestToDate;
  s.principalToDate = r.principalToDate;
  s.totalInterestPaid = r.totalInterestPaid;
  s.finalPayment = r.finalPayment;
}

// False when the schedule was abandoned at a page pause.
bool runSchedule(Console& con, MainState& st) {
  AmortSchedule& s = st.amort;
  const bool printing = s.toPrinter == Answer::Yes;
  Run run(termsOf(s, printing));
  s.monthlyRate = run.monthlyRate();
  s.payment = run.payment();
  takeRow(s, run.row());
  con.clearScreen();
  st.entryMode = "C";
  showScheduleHeaders(con, s);
  if (printing) printScheduleHeaders(con, s);
  // The headers show the months as entered; the run stops after the mortgage term.
  s.amortMonths = run.months();
  s.rowLimit = run.months();
  const bool finished = run.run([&](const Row& month) {
    takeRow(s, month);
    showDetailRow(con, s, month.leapFebruary);
    if (printing) {
      printDetailRow(con, s);
      if (s.rowMonth == 12) printYearEnd(con);
    }
    return pageBreak(con, s);
  });
  takeRow(s, run.row());
  if (!finished) return false;
  showTotals(con, s);
  if (printing) printTotals(con, s);
  return true;
}

// "Another Schedule? (Y/N)": true for another one.
bool anotherSchedule(Console& con) {
  using namespace std::chrono_literals;
  con.colour(15, 0);
  con.pause(250ms);
  console::at(con, 23, 5, "Another Schedule? (Y/N)");
  con.colour(14, 0);
  for (;;) {
    const std::string key = con.waitKey();
    if (key == "Y" || key == "y") return true;
    if (key == "N" || key == "n" || key == "\r") return false;
  }
}

// Every finished schedule clears its figures and the What-If hand-over.
void endSchedule(Console& con, MainState& st) {
  AmortSchedule& s = st.amort;
  s.loanAmount = 0;
  s.amortMonths = 0;
  s.rowMonth = 0;
  s.rowYear = 0;
  s.mortgageTerm = 0;
  s.paymentNo = 0;
  s.monthInterest = 0;
  s.loanBalance = 0;
  s.interestToDate = 0;
  s.principalToDate = 0;
  s.totalInterestPaid = 0;
  s.paymentAccepted = Answer::Unanswered;
  s.termLess = Answer::Unanswered;
  s.toPrinter = Answer::Unanswered;
  s.chargeFeb29 = Answer::Yes;
  st.entryMode = "P";
  st.analyzerReturn = 1;
  st.factorsSaved = 0;
  st.factors = LoanFactors{};
  whatif::clearKeptValues(st);
  con.colour(11, 0);
  con.clearScreen();
}

}  // namespace

Next runAmortization(Console& con, MainState& st) {
  if (!showPreparer(con, st.amort)) return Next::MainMenu;
  enterScheduleParameters(con, st);
  if (!runSchedule(con, st)) return Next::MainMenu;
  const bool another = anotherSchedule(con);
  st.scheduleMark = another ? "A" : "";
  endSchedule(con, st);
  if (another) return Next::ScheduleP;
  st.amort.preparerName.clear();
  return Next::MainMenu;
}

}  // namespace amortization
