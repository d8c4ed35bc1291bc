// The payment-log report: every payment of one loan's log, on the screen a calendar year per
// page with year subtotals, or on the printer as a plain list under the loan heading.
#include "paylog/log_report.h"

#include <optional>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/screen_writes.h"
#include "records/log_dates.h"
#include "paylog/file_screen.h"
#include "paylog/log_screen.h"
#include "figures/payment_figures.h"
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
  figures::PaymentSums year, total;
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
  const records::LoanTerms& t = st.terms;
  con.printerTab(4);
  con.printerText(t.borrower + ", Mortgagee", false);
  con.printerTab(4);
  con.printerText(t.lender + ", Mortgagor");
  con.printerTab(2);
  con.printerFormatted("  Principal: #,###,###.##   Term: #### months   Interest: ##.###%",
                       {t.loanAmount, t.contractMonths, t.interestRate});
  con.printerText("");
  con.printerText("   Pmt                      Amount of    Applied      Applied");
  con.colour(0, 0);
  con.clearScreen();
  con.colour(15, 0);
  at(con, 14, 30, "* * * PRINTING * * *");
  con.printerText("   Num  Date      Int(%)    Payment      to Int.      to Prin.       Balance");
  con.printerText("");
}

// A log line that cannot be read, named where its payment would stand.
void damagedLine(Console& con, ReportTarget target, const records::FileFailure& f) {
  const std::string text = "   " + f.where() + " cannot be read: " + f.text();
  if (target == ReportTarget::Screen) {
    con.colour(12, 0);
    con.writeText(text);
    con.colour(11, 0);
  } else {
    con.printerText(text);
  }
}

// False when the user gave up the report with Esc. A new page starts the year's sums again.
bool pageWait(Console& con, ReportRun& run) {
  const std::string key = con.waitKey();
  if (key == std::string(1, console::key::kEsc)) {
    con.colour(0, 0);
    con.clearScreen();
    return false;
  }
  run.year = figures::PaymentSums{};
  con.colour(0, 0);
  con.clearScreen();
  return true;
}

void yearLine(Console& con, ReportRun& run, double closingBalance) {
  ++run.yearOrdinal;
  const float year = static_cast<float>(console::textToNumber(records::fourDigitYear(run.yearDate)));
  con.colour(10, 0);
  con.writeFormatted(kYearLine, {run.yearOrdinal, records::ordinalSuffix(run.yearOrdinal), year,
                                 run.year.payments, run.year.interest, run.year.principal,
                                 closingBalance});
}

void paymentLine(Console& con, ReportTarget target, const records::PaymentRecord& r,
                 const std::string& dateText) {
  const records::PaymentLineDate d = records::splitPaymentDate(r.dateNumber, dateText);
  if (target == ReportTarget::Screen) {
    con.colour(11, 0);
    con.writeFormatted(kScreenLine, {r.paymentNumber, d.month, d.day, d.year, r.recordRate,
                                     r.paymentAmount, r.interestApplied, r.principalApplied,
                                     r.newBalance});
  } else {
    con.printerFormatted(kPrinterLine, {r.paymentNumber, d.month, d.day, d.year, r.recordRate,
                                        r.paymentAmount, r.interestApplied, r.principalApplied,
                                        r.newBalance});
  }
}

// Closes the last year, shows the totals and the PAID banner, and waits for a key.
void endOfScreenReport(Console& con, ReportRun& run, int records, const records::PaymentRecord& last) {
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
    if (figures::isPaidBalance(last.newBalance)) {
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

// The log a calendar year a page, with the year lines, the totals and a wait at each page.
LogNext screenReport(Console& con, PaymentLogState& st, records::PaymentLogReader& log) {
  screenPageHeading(con, st, true);
  ReportRun run;
  records::PaymentRecord last;
  int records = 0;
  while (!log.atEnd()) {
    records::PaymentRecord record;
    try {
      record = log.next();
    } catch (const records::FileFailure& f) {
      damagedLine(con, ReportTarget::Screen, f);
      continue;
    }
    ++records;
    const std::string dateText = records::recordDateText(record.dateNumber);
    if (!run.yearDate.empty() && record.paymentNumber > 1 &&
        lastTwo(run.yearDate) != lastTwo(dateText)) {
      separatorLine(con);
      ++run.yearBreaks;
      yearLine(con, run, figures::balanceBefore(record));
      run.yearDate = dateText;
      run.total.addYear(run.year);
      if (!pageWait(con, run)) return LogNext::Restart;
      screenPageHeading(con, st, false);
    }
    run.year.addPayment(record);
    if (run.yearDate.empty()) run.yearDate = dateText;
    paymentLine(con, ReportTarget::Screen, record, dateText);
    last = record;
  }
  endOfScreenReport(con, run, records, last);
  return LogNext::Restart;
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
  std::optional<records::PaymentLogReader> log;
  if (!stepOrTell(con, st.dataFileName, meaning::kNotShown,
                  [&] { log.emplace(con.files(), st.dataFileName); })) {
    con.colour(0, 0);
    con.clearScreen();
    return LogNext::Restart;
  }
  if (onScreen) return screenReport(con, st, *log);
  // The printer's trouble ends the printing and is told; what was printed stays printed.
  try {
    printerHeading(con, st);
    // The file screen comes next; its listing is read while the lines print (the printer's
    // file made first, for a read of the directory holds back the making of a file).
    readFileScreenAhead(con);
    while (!log->atEnd()) {
      try {
        const records::PaymentRecord record = log->next();
        paymentLine(con, st.reportTarget, record, records::recordDateText(record.dateNumber));
      } catch (const records::FileFailure& f) {
        damagedLine(con, st.reportTarget, f);
      }
    }
  } catch (const console::Failure& f) {
    const std::string what = f.place().empty() ? f.text() : f.text() + " " + f.place();
    suite::showFailure(con, "Printer", what, meaning::kNotPrinted);
    con.colour(0, 0);
    con.clearScreen();
  }
  return LogNext::Restart;
}

}  // namespace paylog
