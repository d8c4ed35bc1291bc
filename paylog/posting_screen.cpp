#include <cmath>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/screen_writes.h"
#include "paylog/file_screen.h"
#include "paylog/log_screen.h"
#include "paylog/paylog_steps.h"
#include "paylog/posting.h"
#include "paylog/setup_screen.h"

using console::Console;
using console::at;
using console::blanksAt;
using console::formattedAt;
using paylog::blankRows;
namespace key = console::key;

namespace {

constexpr const char* kAmountPicture = " ###,###,###.##";

// The level payment, capped at the pay-off amount when it is more than the balance left.
// Terms with no months to spread the loan over (a term of 0, which `existing` takes as typed)
// give no level payment: the whole balance is due, as for a final payment. Keeping the minimum
// held before would show another loan's payment, and 0 would call the contract paid. Only
// figures past any range leave the minimum as it was.
void computeMinimumPayment(PaymentLogState& st) {
  const LoanTerms& t = st.terms;
  const double i = t.interestRate / 1200;
  double payment = amortizedPayment(t.loanAmount, t.interestRate, t.contractMonths);
  if (!std::isfinite(payment)) payment = st.previousBalance + st.previousBalance * i;
  if (std::isfinite(payment)) st.minimumPayment = payment;
  if (st.contractPaid) {
    st.minimumPayment = 0;
  } else if (!st.isNewLoan && st.currentBalance != t.loanAmount &&
             st.minimumPayment > st.previousBalance) {
    st.minimumPayment = st.previousBalance + st.previousBalance * i;
  }
}

// The hint and the amount Enter will take.
void showDefaultAmount(Console& con, PaymentLogState& st) {
  con.colour(7, 0);
  at(con, 23, 27, "  Default = minimum payment");
  if (st.lastPaymentAmount > 0) {
    con.colour(11, 0);
    at(con, 23, 23, "  Default = previous payment amount");
  }
  con.colour(7, 1);
  if (st.lastPaymentAmount > st.currentBalance) {
    st.lastPaymentAmount = st.currentBalance * st.terms.interestRate / 1200 + st.currentBalance;
    formattedAt(con, 11, 42, kAmountPicture, {st.lastPaymentAmount});
    return;
  }
  if (st.lastPaymentAmount != st.minimumPayment)
    formattedAt(con, 11, 42, kAmountPicture, {st.minimumPayment});
  if (st.lastPaymentAmount != 0) formattedAt(con, 11, 42, kAmountPicture, {st.lastPaymentAmount});
}

// What an entry of 0 or a negative amount stands for.
void substituteAmount(PaymentLogState& st) {
  if (st.actualPayment == 0)
    st.actualPayment = st.lastPaymentAmount;
  else
    st.lastPaymentAmount = st.actualPayment;
  if (st.actualPayment < 0) {
    st.actualPayment = 0;  // skipped: the month's interest goes onto the balance
  } else if (st.actualPayment == 0) {
    st.actualPayment = st.minimumPayment;
  } else if (st.actualPayment < st.minimumPayment) {
    st.minimumPayment = st.actualPayment;
  }
}

void splitPayment(PaymentLogState& st) {
  st.interestApplied = st.previousBalance * st.terms.interestRate / 1200;
  st.principalApplied = centRound(st.actualPayment) - centRound(st.interestApplied);
  st.currentBalance = centRound(st.previousBalance) - centRound(st.principalApplied);
}

void showSplit(Console& con, const PaymentLogState& st) {
  con.colour(11, 1);
  formattedAt(con, 12, 25, "Applied to interest:  ###,###.##", {st.interestApplied});
  formattedAt(con, 13, 25, "Applied to principal: ###,###.##", {st.principalApplied});
  formattedAt(con, 14, 25, "Previous balance: ###,###,###.##", {st.previousBalance});
  formattedAt(con, 15, 25, "New balance:  ###,###,###,###.##", {st.currentBalance});
  clearHintRow(con);
  con.colour(11, 0);
  at(con, 21, 28, "Is this ok? (Y/N) or <Esc>");
  con.colour(7, 0);
  at(con, 23, 21, "Selecting (Y)es will write data to file!");
}

LoanBalance balanceNow(const PaymentLogState& st) {
  return LoanBalance{st.paymentNumber, st.currentBalance, st.thisPaymentDate,
                     st.lastPaymentAmount};
}

// The order matters: a posting cut off at any point leaves every file readable, and the
// balance file names this payment's number until its record is in the log.
void recordPayment(Console& con, PaymentLogState& st) {
  console::Files& files = con.files();
  const std::string& name = st.dataFileName;
  tryStep([&] { writeLastFileWorked(files, name); });
  tryStep([&] { writeTerms(files, name, st.terms); });
  tryStep([&] { writeBalance(files, name, balanceNow(st)); });
  PaymentRecord record;
  record.paymentNumber = st.paymentNumber;
  record.dateNumber = dateNumberOf(st.thisPaymentDate);
  record.recordRate = st.terms.interestRate;
  record.paymentAmount = st.actualPayment;
  record.interestApplied = st.interestApplied;
  record.principalApplied = st.principalApplied;
  record.newBalance = st.currentBalance;
  record.dateText = console::numberText(record.dateNumber);
  tryStep([&] { appendPaymentRecord(files, name, record); });
  con.colour(7, 0);
  blanksAt(con, 23, 19, 42);
  blanksAt(con, 21, 20, 40);
  st.paymentNumber += 1;
  tryStep([&] { writeBalance(files, name, balanceNow(st)); });
  con.colour(11, 1);
  blankRows(con, 9, 16, 25, 34);
}

}  // namespace

LogNext runPostingScreen(Console& con, PaymentLogState& st) {
  con.colour(11, 1);
  blankRows(con, 9, 16, 25, 34);
  con.colour(11, 0);
  blanksAt(con, 19, 25, 34);
  clearHintRow(con);
  computeMinimumPayment(st);
  con.colour(11, 1);
  formattedAt(con, 10, 25, "Amortized payment: ##,###,###.##  ", {st.minimumPayment});
  at(con, 9, 23, "  This payment date:      " + st.thisPaymentDate);
  blanksAt(con, 16, 20, 40);  // the frame's left edge comes back below
  showDefaultAmount(con, st);
  for (;;) {
    if (st.minimumPayment == 0) {
      con.colour(14, 1);
      at(con, 11, 25, "CONTRACT PAID.....   Press <Esc>");
      con.colour(14, 0);
      at(con, 16, 20, console::chr(186));
      con.beep();
      st.interestApplied = 0;
      st.principalApplied = 0;
    } else {
      con.colour(14, 0);
      at(con, 16, 20, console::chr(186));
      con.colour(11, 1);
      con.position(11, 25);
      st.actualPayment = con.enterDouble("Actual payment?   ");
      substituteAmount(st);
      con.colour(11, 1);
      formattedAt(con, 11, 42, kAmountPicture, {st.actualPayment});
      at(con, 11, 39, ": ");
      splitPayment(st);
    }
    showSplit(con, st);
    for (bool asking = true; asking;) {
      const std::string answer = con.keyPoll();
      if (answer == "Y" || answer == "y" || answer == std::string(1, key::kEnter)) {
        recordPayment(con, st);
        return LogNext::AfterPosting;
      }
      if (answer == std::string(1, key::kEsc)) {
        if (st.isNewLoan) st.dataFileName.clear();
        tryStep([&] { writeLastFileWorked(con.files(), st.dataFileName); });
        if (!st.isNewLoan) con.clearScreen();
        return LogNext::Restart;
      }
      if (answer == "N" || answer == "n") {
        st.lastPaymentAmount = 0;
        con.colour(7, 1);
        formattedAt(con, 11, 42, kAmountPicture, {st.minimumPayment});
        con.colour(11, 0);
        blanksAt(con, 21, 20, 40);
        clearHintRow(con);
        con.colour(7, 0);
        at(con, 23, 28, "<Enter> for default value");
        asking = false;  // the amount is asked again
      }
    }
  }
}

LogNext askPrintAfterPosting(Console& con, PaymentLogState&) {
  con.colour(11, 1);
  blankRows(con, 9, 16, 21, 39);
  con.colour(11, 0);
  blanksAt(con, 19, 20, 40);
  con.colour(11, 1);
  at(con, 12, 29, "Print payment log? (Y/N)");
  for (;;) {
    const std::string answer = con.keyPoll();
    if (answer == "Y" || answer == "y") return LogNext::LogReport;
    if (answer == "N" || answer == "n" || answer == std::string(1, key::kEnter)) {
      con.colour(0, 0);
      con.clearScreen();
      return LogNext::Restart;
    }
  }
}
