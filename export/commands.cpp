/*
 * Turns loan files and schedule requests into text in the format asked for: a listing of loans,
 * one loan's payment log, or a payment schedule. The listing and the schedules are gathered in a
 * Table and come back as one finished text, while the log goes to the Output record by record.
 * Figures are worked out elsewhere; here they are put in column order and money is turned into
 * text by centsText. Header and row cells are matched by position alone, so a column added to one
 * must be added to the other.
 */
#include "export/commands.h"

#include <optional>

#include "export/export_error.h"
#include "export/figures.h"
#include "export/journal.h"
#include "export/loan_reading.h"
#include "export/log_rows.h"
#include "export/schedule_rows.h"
#include "export/table.h"

namespace ktexport {

namespace {

std::vector<std::string> loanRow(const console::Files& files, const std::string& diskName) {
  const LoanOnFile loan = readLoanOnDisk(files, diskName);
  // The whole loan is read and checked, so no row stands for files that do not agree.
  const LoanLog log = loanLogOf(loan);
  // The amount is a double on file and may not fit in Cents; the empty result must be caught
  // before it is dereferenced for the row.
  const std::optional<Cents> amount = centsOf(loan.terms.loanAmount);
  if (!amount) throw dataError(loan.termsFile + " line 3: a figure beyond any amount of money");
  // Nine cells, in the order of the header in loansText.
  return {loan.name,
          utf8Text(loan.terms.borrower),
          utf8Text(loan.terms.lender),
          centsText(*amount),
          plainNumber(loan.terms.interestRate),
          plainNumber(loan.terms.contractMonths),
          plainNumber(loan.balance.nextPaymentNumber),
          centsText(log.balanceOnFile),
          log.lastPaymentDate};
}

}  // namespace

Listing loansText(const console::Files& files, Format format) {
  Table t;
  t.header = {"name", "borrower",     "lender",  "amount_financed",  "rate",
              "term", "next_payment", "balance", "last_payment_date"};
  Listing listing;
  // One damaged loan keeps no other out of the listing.
  for (const std::string& name : loanNames(files)) {
    try {
      // The row is complete before it is added, so a refused loan leaves no partial row, only its
      // message in refused. Exceptions other than ExportError still end the whole listing.
      t.rows.push_back(loanRow(files, name));
    } catch (const ExportError& e) {
      listing.refused.push_back(e.what());
    }
  }
  listing.text = tableText(t, format);
  return listing;
}

void writeLog(const console::Files& files, const Options& o, Output& out) {
  // Both the reading and loanLogOf come before the first write, so a loan refused by either puts
  // no header out.
  const LoanOnFile loan = readLoan(files, o.loanName);
  const LoanLog log = loanLogOf(loan);
  // Journal formats leave before the header, which belongs to the row formats only.
  if (isJournal(o.format)) return writeJournal(loan, log, o, out);
  out.write(recordText({"payment", "date", "rate", "amount", "interest", "principal", "balance"},
                       o.format));
  LogRows rows(loan, log);
  // One PaymentRow is refilled by each call of next until it returns false; with no payments only
  // the header is written.
  for (PaymentRow r; rows.next(r);)
    out.write(recordText({r.number, r.date, r.rate, centsText(r.amount), centsText(r.interest),
                          centsText(r.principal), centsText(r.balance)},
                         o.format));
}

namespace {

// Every row adds up: amount = interest + principal, and the balance before less the principal
// is the balance after; the totals are the sums of the rows.
std::string lenderScheduleText(const ScheduleRequest& request, Format format, int todayYear,
                               int todayMonth) {
  const figures::LenderSchedule s = lenderScheduleOf(request, todayYear, todayMonth);
  Table t;
  if (request.totals) {
    t.header = {"payments",        "total_paid",    "total_interest",
                "total_principal", "final_payment", "unpaid_balance"};
    // The count comes from the rows, so the full schedule is needed even for totals: 360 rows give
    // "360".
    t.rows.push_back({std::to_string(s.rows.size()), centsText(s.totalPaid),
                      centsText(s.totalInterest), centsText(s.totalPrincipal),
                      centsText(s.finalPayment), centsText(s.unpaidBalance)});
    return tableText(t, format);
  }
  t.header = {"payment", "month", "amount", "interest", "principal", "balance"};
  t.rows.reserve(s.rows.size());
  for (const figures::LenderRow& r : s.rows)
    t.rows.push_back({std::to_string(r.number), isoDate(r.year, r.month), centsText(r.payment),
                      centsText(r.interest), centsText(r.principal), centsText(r.balance)});
  return tableText(t, format);
}

}  // namespace

std::string scheduleText(const ScheduleRequest& request, Format format, int todayYear,
                         int todayMonth) {
  if (!request.asPrinted) return lenderScheduleText(request, format, todayYear, todayMonth);
  const ScheduleFigures s = scheduleOf(request, todayYear, todayMonth);
  Table t;
  if (request.totals) {
    t.header = {"final_payment", "total_interest_paid", "unpaid_balance"};
    t.rows.push_back({centsText(s.totals.finalPayment), centsText(s.totals.totalInterestPaid),
                      centsText(s.totals.unpaidBalance)});
    return tableText(t, format);
  }
  t.header = {"payment",           "month",  "interest", "interest_to_year", "principal",
              "principal_to_date", "balance"};
  t.rows.reserve(s.rows.size());
  // Number and month are already text in these rows, unlike those of the lender schedule.
  for (const ScheduleRow& r : s.rows)
    t.rows.push_back({r.number, r.month, centsText(r.interest), centsText(r.interestToYear),
                      centsText(r.principal), centsText(r.principalToDate), centsText(r.balance)});
  return tableText(t, format);
}

}  // namespace ktexport
