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
using ktmain::LoanFactors;
using ktmain::MainState;
using ktmain::Next;

// False when the schedule was abandoned at a page pause.
bool runSchedule(Console& con, MainState& st) {
  AmortSchedule& s = st.amort;
  const bool printing = s.toPrinter == Answer::Yes;
  prepareRun(s);
  con.clearScreen();
  st.entryMode = "C";
  showScheduleHeaders(con, s);
  if (printing) printScheduleHeaders(con, s);
  limitRun(s);
  // Printed, the interest column is the interest of the year so far.
  const bool finished = runMonths(s, printing, [&](const AmortSchedule& month, bool leapFebruary) {
    showDetailRow(con, month, leapFebruary);
    if (printing) {
      printDetailRow(con, month);
      if (month.rowMonth == 12) printYearEnd(con);
    }
    return pageBreak(con, month);
  });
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
