/*
 * Draws the schedule as a page of twelve months between fixed headers and a foot line.
 * showScheduleHeaders leaves the cursor on the first free row, and showDetailRow writes from
 * wherever the cursor stands. pageBreak, called after each row, empties the page and puts the
 * cursor back, so the three must run in that order. Its result also tells the run whether to go
 * on. showTotals then writes below the last page.
 */
#include "main/amort_screen.h"

#include <cmath>

#include "console/cents.h"
#include "console/keys.h"
#include "console/screen_writes.h"

namespace amortization {
namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::formattedAt;

constexpr const char* kFeb29Note = "           (Calculating for February 29ths)";

void doubleLine(Console& con, int row) {
  con.colour(14, 0);
  at(con, row, 2, Console::repeatChar(78, 205));
}

bool yes(Answer a) { return a == Answer::Yes; }

void blankRows(Console& con) {
  // Rows 8 to 19 are the twelve months of a page, between the lines on rows 7 and 20.
  for (int row = 8; row <= 19; ++row) blanksAt(con, row, 1, 79);
  con.position(8, 1);
}

}  // namespace

void showScheduleHeaders(Console& con, AmortSchedule& s) {
  if (yes(s.chargeFeb29)) {
    s.feb29Note = kFeb29Note;
  } else if (!s.feb29Note.empty()) {
    // A later schedule without the charge takes the note of an earlier one away.
    con.colour(11, 0);
    // The blanks need the length of the old note, so it is cleared only after they are written.
    at(con, 25, 14, std::string(s.feb29Note.size(), ' '));
    s.feb29Note.clear();
  }
  con.colour(11, 0);
  at(con, 25, 14, s.feb29Note);

  if (!s.clientName.empty()) {
    con.colour(14, 0);
    at(con, 1, 2, "Amortization Schedule prepared for:  ");
    con.writeText(s.clientName, false);
  }
  con.colour(14, 0);
  // A payment of the user's own may clear the loan sooner, hence the "(or less)".
  formattedAt(con, 2, 2,
              yes(s.paymentAccepted)
                  ? "Repaying   ##,###,###.## at ##.##% interest for ### months"
                  : "Repaying   ##,###,###.## at ##.##% interest for ### months (or less).",
              {s.loanAmount, s.yearlyRate, s.amortMonths});
  at(con, 3, 2, "Monthly payment =  ");
  con.writeNumber(s.payment, false);
  if (yes(s.termLess) && s.mortgageTerm != 0) {
    con.writeText("         Term:", false);
    con.writeNumber(s.mortgageTerm, false);
    con.writeText(" months", false);
  } else {
    con.writeText("                Date: ", false);
    con.writeText(con.dateText(), false);
  }

  const bool printing = yes(s.toPrinter);
  con.colour(11, 0);
  at(con, 5, 2, "Pmt.                        Interest                 Principal");
  at(con, 6, 2,
     printing ? "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE"
              : "No.   Mo/Yr   INTEREST      to Date    PRINCIPAL      to Date       BALANCE");
  // The lines on rows 4 and 20 frame the page only when the schedule is not being printed.
  if (!printing) {
    doubleLine(con, 4);
    doubleLine(con, 20);
  }
  doubleLine(con, 7);
  con.position(8, 1);
}

void showDetailRow(Console& con, const AmortSchedule& s, bool leapFebruary) {
  // Colour 14 marks a February charged for its 29th day; other months use 11.
  con.colour(leapFebruary ? 14 : 11, 0);
  con.writeFormatted(
      " ###   ##/##  ##,###.## ##,###,###.##  ##,###.## ##,###,###.## ##,###,###.##",
      {s.paymentNo, s.rowMonth, s.rowYear, s.monthInterest, s.interestToDate, s.monthPrincipal,
       s.principalToDate, s.loanBalance});
}

bool pageBreak(Console& con, const AmortSchedule& s) {
  // By now amortMonths holds the length of the run. With 360 months, rows 12, 24 and so on end a
  // page, but row 360 does not, so the last page stays visible above the totals.
  if (std::fmod(s.paymentNo, 12.0f) != 0 || s.paymentNo == s.amortMonths) return true;
  if (yes(s.toPrinter)) {
    blankRows(con);
    return true;
  }
  if (s.loanBalance == 0) return true;  // the run ends with this row
  // A key pressed beforehand turns the page without the prompt; otherwise the prompt is written
  // again on each pass until a key comes.
  std::string key = con.keyPoll();
  while (key.empty()) {
    con.colour(14, 0);
    at(con, 21, 23, "Any key to continue, <Esc> to quit...");
    key = con.keyPoll();
  }
  // The false stops the run, and runSchedule then returns without showing totals.
  if (key == std::string(1, console::key::kEsc)) return false;
  blanksAt(con, 21, 23, 44);
  blankRows(con);
  return true;
}

void showTotals(Console& con, const AmortSchedule& s) {
  con.colour(14, 0);
  con.position(21, 1);
  con.writeFormatted("                                      Final Payment =              #,###.##",
                     {s.finalPayment});
  // On a printed run interestToDate holds only the year's interest, so the total comes from
  // totalInterestPaid; otherwise the running column already is the total and is rounded to cents.
  const console::PictureItem interest =
      yes(s.toPrinter) ? console::PictureItem(s.totalInterestPaid)
                       : console::PictureItem(console::centRound(s.interestToDate));
  con.writeFormatted("                                      Total Interest Paid =   ##,###,###.##",
                     {interest});
  con.writeFormatted("                                      Unpaid Balance =        ##,###,###.##",
                     {s.loanBalance});
}

}  // namespace amortization
