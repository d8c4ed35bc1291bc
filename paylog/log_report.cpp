// The payment-log report: every payment of one loan's log, on the screen a calendar year per
// page with year subtotals, or on the printer as a plain list under the loan heading.
#include "paylog/log_report.h"

#include <optional>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/screen_writes.h"
#include "paylog/log_dates.h"
#include "paylog/log_screen.h"
#include "paylog/payment_figures.h"
#include "paylog/paylog_steps.h"

namespace paylog {

namespace {

using console::Console;
using console::at;

constexpr const char* kScreenLine =
    R"(  ####  \\/\\/\\ ###.###% ###,###.##  ###,###.## #,###,###.##  ###,###,###.##)";
constexpr const char* kPrinterLine =
    R"( ####  \\/\\/\\ ###.###% ###,###.##  ###,###.## #,###,###.##  ###,###,###.##)";
constexpr const char* kYearLine =
    R"(   +++ ##\\ year /#### ##,###,###.##  ###,###.## #,###,###.##  ###,###,###.##)";
constexpr const char* kTotalsLine =
    "   +++ Totals to date ###,###,###.##  ###,###.## #,###,###.##  ###,###,###.##";

// What the report keeps while it reads the log.
struct ReportRun {
  PaymentSums year, total;
  float yearOrdinal = 0;
  float yearBreaks = 0;
  std::string yearDate;  // date text of the first record of the current year
};

// The two-digit year at the end of a date text.
std::string_view lastTwo(std::string_view s) { return s.size() > 2 ? s.substr(s.size() - 2) : s; }

void separatorLine(Console& con) {
  con.colour(14, 0);
  con.writeText("   " + Console::repeatChar(74, 205));
}

void screenPageHeading(Console& con, const PaymentLogState& st, bool firstPage) {
  if (firstPage) {
    con.colour(0, 0);
    con.clearScreen();
  }
  con.colour(14, 0);
  at(con, 25, 4, Console::repeatChar(74, 205));
  con.colour(11, 0);
  at(con, 25, 22, "  (" + st.dataFileName + ".log" + ") " + "/ any key to continue..  ");
  con.colour(14, 0);
  con.position(1, 1);
  con.writeText("   Pmt                       Amount of   Applied      Applied           New   ");
  con.writeText("   Num   Date      Int(%)    Payments    to Int.      to Prin.        Balance");
  separatorLine(con);
  con.colour(11, 0);
}

void printerHeading(Console& con, const PaymentLogState& st) {
  const LoanTerms& t = st.terms;
  // A printer that fails loses the step, never the report.
  tryStep([&] {
    con.printerTab(4);
    con.printerText(t.borrower + ", Mortgagee", false);
    con.printerTab(4);
    con.printerText(t.lender + ", Mortgagor");
  });
  tryStep([&] {
    con.printerTab(2);
    con.printerFormatted("  Principal: #,###,###.##   Term: #### months   Interest: ##.###%",
                         {t.loanAmount, t.contractMonths, t.interestRate});
  });
  tryStep([&] { con.printerText(""); });
  tryStep([&] { con.printerText("   Pmt                      Amount of    Applied      Applied"); });
  con.colour(0, 0);
  con.clearScreen();
  con.colour(15, 0);
  at(con, 14, 30, "* * * PRINTING * * *");
  tryStep([&] {
    con.printerText("   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance");
  });
  tryStep([&] { con.printerText(""); });
}

// False when the user gave up the report with Esc. A new page starts the year's sums again;
// the wait before a line numbered 0 is no new page and keeps them.
bool pageWait(Console& con, ReportRun& run, bool newPage = true) {
  const std::string key = con.waitKey();
  if (key == std::string(1, console::key::kEsc)) {
    con.colour(0, 0);
    con.clearScreen();
    return false;
  }
  if (newPage) run.year = PaymentSums{};
  con.colour(0, 0);
  con.clearScreen();
  return true;
}

void yearLine(Console& con, ReportRun& run, double closingBalance) {
  ++run.yearOrdinal;
  const float year = static_cast<float>(console::textToNumber(fourDigitYear(run.yearDate)));
  con.colour(10, 0);
  con.writeFormatted(kYearLine, {run.yearOrdinal, ordinalSuffix(run.yearOrdinal), year,
                                 run.year.payments, run.year.interest, run.year.principal,
                                 closingBalance});
}

void paymentLine(Console& con, ReportTarget target, const PaymentRecord& r,
                 const std::string& dateText) {
  const PaymentLineDate d = splitPaymentDate(r.dateNumber, dateText);
  if (target == ReportTarget::Screen) {
    con.colour(11, 0);
    con.writeFormatted(kScreenLine, {r.paymentNumber, d.month, d.day, d.year, r.recordRate,
                                     r.paymentAmount, r.interestApplied, r.principalApplied,
                                     r.newBalance});
  } else {
    tryStep([&] {
      con.printerFormatted(kPrinterLine, {r.paymentNumber, d.month, d.day, d.year, r.recordRate,
                                          r.paymentAmount, r.interestApplied, r.principalApplied,
                                          r.newBalance});
    });
  }
}

// Closes the last year, shows the totals and the PAID banner, and waits for a key.
void endOfScreenReport(Console& con, ReportRun& run, int records, const PaymentRecord& last) {
  if (records > 0) {
    separatorLine(con);
    yearLine(con, run, last.newBalance);
    run.total.addLastYear(run.year);
  }
  if (run.yearBreaks > 0) {
    separatorLine(con);
    con.colour(15, 0);
    con.writeFormatted(kTotalsLine, {run.total.payments, run.total.interest, run.total.principal,
                                     last.newBalance});
    con.colour(11, 0);
    if (isPaidBalance(last.newBalance)) {
      con.colour(0, 12);
      con.writeText(Console::repeatChar(3, 219) +
                    "                          * * *  P A I D  * * *                           ");
      con.colour(11, 0);
    }
  }
  separatorLine(con);
  con.colour(11, 0);
  pageWait(con, run);
}

}  // namespace

LogNext runLogReport(Console& con, PaymentLogState& st) {
  at(con, 14, 29, "<S>creen or <P>rinter?");
  for (;;) {
    const std::string key = con.keyPoll();
    if (key == "S" || key == "s") {
      st.reportTarget = ReportTarget::Screen;
      break;
    }
    if (key == "P" || key == "p") {
      st.reportTarget = ReportTarget::Printer;
      break;
    }
  }
  const bool onScreen = st.reportTarget == ReportTarget::Screen;
  if (onScreen) screenPageHeading(con, st, true);
  else printerHeading(con, st);

  std::optional<PaymentRecordReader> log;
  tryStep([&] { log.emplace(con.files(), st.dataFileName); });
  ReportRun run;
  PaymentRecord record;
  int records = 0;
  while (log && !log->atEnd()) {
    record.paymentNumber = 0;
    const bool readWhole = tryStep([&] { log->next(record); });
    // Numbered 0 and cut short, the line holds the items of the one before: no payment.
    const bool noPayment = !readWhole && record.paymentNumber == 0;
    ++records;
    const std::string dateText = recordDateText(record.dateNumber);
    if (onScreen && !run.yearDate.empty() && record.paymentNumber > 1 &&
        lastTwo(run.yearDate) != lastTwo(dateText)) {
      separatorLine(con);
      ++run.yearBreaks;
      yearLine(con, run, balanceBefore(record));
      run.yearDate = dateText;
      run.total.addYear(run.year);
      if (!pageWait(con, run)) return LogNext::Restart;
      screenPageHeading(con, st, false);
    }
    if (!noPayment) run.year.addPayment(record);
    if (run.yearDate.empty()) run.yearDate = dateText;
    // A line that did not read is shown only after a key, so it is not taken for a payment.
    if (onScreen && record.paymentNumber == 0 && !pageWait(con, run, false))
      return LogNext::Restart;
    paymentLine(con, st.reportTarget, record, dateText);
  }
  if (onScreen) endOfScreenReport(con, run, records, record);
  return LogNext::Restart;
}

}  // namespace paylog
