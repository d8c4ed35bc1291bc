/*
 * Prints the schedule in step with the screen, from the figures that runSchedule keeps in
 * AmortSchedule. The headers come first, then a line for each month with a rule after December,
 * and the totals last. Nothing is stored or computed here apart from the final payment, so each
 * call must come while the month it prints is still in the state.
 */
#include "main/amort_printer.h"

#include "console/number_text.h"
#include "figures/amort_compute.h"

namespace amortization {
namespace {

using console::Console;

constexpr char kEsc = 27;
constexpr char kFormFeed = 12;

// Every printed line but the control sequences starts at column 4.
void line(Console& con, std::string_view text) {
  con.printerTab(4);
  con.printerText(text);
}

// 75 characters is the exact width of the picture in printDetailRow.
void rule(Console& con, char c) { line(con, std::string(75, c)); }

}  // namespace

void printScheduleHeaders(Console& con, const AmortSchedule& s) {
  con.printerText(std::string{kEsc, 'N'});
  if (!s.preparerName.empty()) {
    line(con, "Amortization Schedule prepared by:  " + s.preparerName);
    if (!s.preparerAddress.empty()) line(con, s.preparerAddress);
    con.printerText("");
  }
  if (!s.clientName.empty()) {
    line(con, "For: " + s.clientName);
    con.printerText("");
  }
  con.printerTab(4);
  // The narrower picture has room for amounts up to 999,999.99, so a loan of 1,000,000 or more
  // takes the wider one.
  con.printerFormatted(
      s.loanAmount >= 1000000
          ? "Repaying  ##,###,###.## at ##.##% interest amortized over #### months."
          : "Repaying  ###,###.## at ##.##% interest amortized over ### months.",
      {s.loanAmount, s.yearlyRate, s.amortMonths});
  con.printerTab(4);
  // A term entered as unknown is 0 and gets the line with the date instead.
  if (s.termLess == Answer::Yes && s.mortgageTerm != 0) {
    con.printerFormatted(
        "Monthly payment =  ##,###.##    (This loan's term is for  ### months only)",
        {s.payment, s.mortgageTerm});
  } else {
    con.printerText("Monthly payment = $", false);
    con.printerText(console::numberText(s.payment) + " ", false);
    con.printerText("                               Date: ", false);
    con.printerText(con.dateText());
  }
  rule(con, '=');
  con.printerText("");
  line(con, "Pmt.                        Interest                 Principal");
  line(con, "No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE");
  rule(con, '-');
}

void printDetailRow(Console& con, const AmortSchedule& s) {
  con.printerTab(4);
  // The values fill the fields from left to right, so their order must follow the column headings.
  // On a printed run interestToDate covers the year so far, as termsOf asks for.
  con.printerFormatted(
      "###   ##/## ###,###.## ##,###,###.## ###,###.## ##,###,###.## ##,###,###.##",
      {s.paymentNo, s.rowMonth, s.rowYear, s.monthInterest, s.interestToDate, s.monthPrincipal,
       s.principalToDate, s.loanBalance});
}

void printYearEnd(Console& con) { rule(con, '-'); }

void printTotals(Console& con, const AmortSchedule& s) {
  con.printerText("");
  rule(con, '=');
  con.printerText("");
  con.printerTab(4);
  // Worked out from the interest and principal of the last month, which must still be in the
  // state; endSchedule clears the interest afterwards.
  con.printerFormatted("                                       Final payment =             #,###.##",
                       {figures::schedule::lastMonthPayment(s.monthInterest, s.monthPrincipal)});
  con.printerTab(4);
  // interestToDate would give only the last year's interest here, so the total has its own field.
  con.printerFormatted("                                       Total interest paid =  ##,###,###.##",
                       {s.totalInterestPaid});
  con.printerTab(4);
  con.printerFormatted("                                       Total unpaid balance = ##,###,###.##",
                       {s.loanBalance});
  for (int i = 0; i < 9; ++i) con.printerText("");
  con.printerText(std::string{kEsc, 'N', '6'});
  con.printerText(std::string(1, kFormFeed));
}

}  // namespace amortization
