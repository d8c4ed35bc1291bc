/*
 * Takes one payment on the loan in hand, from the amount question to the record on disk. The
 * screen is opened once, which works out the minimum and the default amount; then amount, split
 * and confirmation go round until the answer is yes or <Esc>. The steps pass their figures on
 * through PaymentLogState, where previousBalance is the fixed starting point and currentBalance
 * takes the result of the latest split. No payment reaches the loan's files before the yes, and
 * one posted whole leads on to the print question.
 */
#include "paylog/posting_screen.h"

#include <optional>
#include <string>

#include "console/keys.h"
#include "console/number_text.h"
#include "console/picture.h"
#include "console/screen_writes.h"
#include "paylog/file_screen.h"
#include "records/loan_posting.h"
#include "paylog/log_screen.h"
#include "figures/payment_figures.h"
#include "paylog/paylog_steps.h"
#include "suite/suite.h"

namespace paylog {

namespace {

using console::Console;
using console::at;
using console::blanksAt;
using console::formattedAt;
namespace key = console::key;

constexpr const char* kAmountPicture = " ###,###,###.##";

// Within the figure's positions, with no overflow mark.
bool fitsAmountFigure(double amount) {
  // The picture is 15 characters long, and a longer text means the figure did not fit:
  // 999,999,999.99 fills the nine places before the point, and a tenth digit has none.
  const console::PictureItem item(amount);
  return console::formatPicture(kAmountPicture, {&item, 1}).size() ==
         std::string_view(kAmountPicture).size();
}

void computeMinimumPayment(PaymentLogState& st) {
  st.minimumPayment = figures::minimumPayment(
      st.terms, {st.previousBalance, st.currentBalance, st.isNewLoan, st.contractPaid},
      st.minimumPayment);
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
  // A default above what is still owed is cut to the pay-off amount. The cut figure is kept in the
  // state because settling the typed amount reads it from there.
  if (st.lastPaymentAmount > st.currentBalance) {
    st.lastPaymentAmount = figures::payOffAmount(st.currentBalance, st.terms.interestRate);
    formattedAt(con, 11, 42, kAmountPicture, {st.lastPaymentAmount});
    return;
  }
  // Both figures go to the same place at the same width, so the later one stays. With a last
  // payment of 100 and a minimum of 250, 250 is drawn and then covered by 100; with a last payment
  // of 0, the 250 stays.
  if (st.lastPaymentAmount != st.minimumPayment)
    formattedAt(con, 11, 42, kAmountPicture, {st.minimumPayment});
  if (st.lastPaymentAmount != 0) formattedAt(con, 11, 42, kAmountPicture, {st.lastPaymentAmount});
}

void settleAmount(PaymentLogState& st) {
  const figures::PostingAmounts a =
      figures::settleTypedAmount({st.actualPayment, st.lastPaymentAmount, st.minimumPayment});
  st.actualPayment = a.actual;
  st.lastPaymentAmount = a.previous;
  st.minimumPayment = a.minimum;
}

// The split starts from previousBalance and leaves it alone, so after an N another amount can be
// split without the refused one being taken off as well.
void applyPayment(PaymentLogState& st) {
  const figures::PaymentSplit split =
      figures::splitPayment(st.previousBalance, st.terms.interestRate, st.actualPayment);
  st.interestApplied = split.interest;
  st.principalApplied = split.principal;
  st.currentBalance = split.newBalance;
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

// The payment recorded all or nothing (records/loan_posting.h). True when it was posted; false,
// with the user told what failed and what it means, when it was not or not whole.
bool recordPayment(Console& con, PaymentLogState& st) {
  records::Posting posting;
  posting.name = st.dataFileName;
  posting.terms = st.terms;
  // The set-up keeps a new loan's terms in memory, so the posting has to write them; for an
  // existing loan the flag stays off.
  posting.writeTerms = st.isNewLoan;
  records::PaymentRecord& record = posting.record;
  record.paymentNumber = st.paymentNumber;
  record.dateNumber = records::dateNumberOf(st.thisPaymentDate);
  record.recordRate = st.terms.interestRate;
  record.paymentAmount = st.actualPayment;
  record.interestApplied = st.interestApplied;
  record.principalApplied = st.principalApplied;
  record.newBalance = st.currentBalance;
  record.dateText = console::numberText(record.dateNumber);
  // The log record carries this payment's number and the balance the next one: posting payment 5
  // puts 5 in the record and 6 here. The state itself moves on further down, once the posting has
  // succeeded.
  posting.balanceAfter = records::LoanBalance{st.paymentNumber + 1, st.currentBalance, st.thisPaymentDate,
                                     st.lastPaymentAmount};
  const records::PostingResult result = records::postPayment(con.files(), posting);
  // InLogOnly ends here too, although the payment is then in the log. The messages keep the cases
  // apart, or the user might enter a recorded payment a second time.
  if (result.outcome != records::PostingOutcome::Posted) {
    const char* what = result.outcome == records::PostingOutcome::NotPosted ? meaning::kNotPosted
                       : result.outcome == records::PostingOutcome::InLogOnly ? meaning::kInLogOnly
                                                                      : meaning::kUnconfirmed;
    suite::showFailure(con, result.file, result.failure, what);
    con.colour(0, 0);
    con.clearScreen();
    return false;
  }
  stepOrTell(con, suite::kLastFileWorked, meaning::kNameNotKept,
             [&] { records::writeLastFileWorked(con.files(), st.dataFileName); });
  con.colour(7, 0);
  blanksAt(con, 23, 19, 42);
  blanksAt(con, 21, 20, 40);
  st.paymentNumber += 1;
  con.colour(11, 1);
  blankRows(con, 9, 16, 25, 34);
  return true;
}

// The rows of the screen cleared, the minimum worked out and shown with the default amount.
void openPostingScreen(Console& con, PaymentLogState& st) {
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
}

// The amount of this posting and its split: nothing for a paid contract, otherwise the amount
// typed and settled.
void takeAmount(Console& con, PaymentLogState& st) {
  // A minimum of 0 is the sign of a paid contract. Interest and principal are zeroed because the
  // split is drawn next even though no amount was asked for.
  if (st.minimumPayment == 0) {
    con.colour(14, 1);
    at(con, 11, 25, "CONTRACT PAID.....   Press <Esc>");
    con.colour(14, 0);
    at(con, 16, 20, console::chr(186));
    con.beep();
    st.interestApplied = 0;
    st.principalApplied = 0;
    return;
  }
  con.colour(14, 0);
  at(con, 16, 20, console::chr(186));
  con.colour(11, 1);
  con.position(11, 25);
  // An amount its figure cannot show, or whose posting could not be stored finite, is asked
  // again.
  st.actualPayment = con.enterDouble("Actual payment?   ", [&](double typed) {
    // Settled on a copy by the same function that settleAmount calls after the entry, so the
    // amounts tested are the ones that will be split and stored. The state stays untouched while
    // entries are refused.
    const figures::PostingAmounts settled =
        figures::settleTypedAmount({typed, st.lastPaymentAmount, st.minimumPayment});
    return fitsAmountFigure(typed) && fitsAmountFigure(settled.actual) &&
           figures::storablePosting(st.terms, st.previousBalance, settled);
  });
  settleAmount(st);
  con.colour(11, 1);
  formattedAt(con, 11, 42, kAmountPicture, {st.actualPayment});
  // Column 39 holds the question mark of the prompt begun at column 25, so the label now reads
  // "Actual payment:".
  at(con, 11, 39, ": ");
  applyPayment(st);
}

// The answer to "Is this ok?": the screen to go to, or none when the amount is asked again.
std::optional<LogNext> answerPosting(Console& con, PaymentLogState& st) {
  for (;;) {
    const std::string answer = con.keyPoll();
    if (answer == "Y" || answer == "y" || answer == std::string(1, key::kEnter)) {
      return recordPayment(con, st) ? LogNext::AfterPosting : LogNext::Restart;
    }
    if (answer == std::string(1, key::kEsc)) {
      // The name of an abandoned new loan is dropped, so an empty last file worked is written; an
      // existing loan's name is kept for the restart to read back.
      if (st.isNewLoan) st.dataFileName.clear();
      stepOrTell(con, suite::kLastFileWorked, meaning::kLastFileNotKept,
                         [&] { records::writeLastFileWorked(con.files(), st.dataFileName); });
      if (!st.isNewLoan) con.clearScreen();
      return LogNext::Restart;
    }
    if (answer == "N" || answer == "n") {
      // Takes the last payment out of the settling of the next amount; the minimum is drawn as the
      // default in its place.
      st.lastPaymentAmount = 0;
      con.colour(7, 1);
      formattedAt(con, 11, 42, kAmountPicture, {st.minimumPayment});
      con.colour(11, 0);
      blanksAt(con, 21, 20, 40);
      clearHintRow(con);
      con.colour(7, 0);
      at(con, 23, 28, "<Enter> for default value");
      return std::nullopt;
    }
  }
}

}  // namespace

LogNext runPostingScreen(Console& con, PaymentLogState& st) {
  // Stays outside the loop: after an N, currentBalance holds the result of the refused split, and
  // the minimum must not be worked out from that.
  openPostingScreen(con, st);
  for (;;) {
    takeAmount(con, st);
    showSplit(con, st);
    if (const std::optional<LogNext> next = answerPosting(con, st)) return *next;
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
    // Enter means no here, whereas at "Is this ok?" it means yes.
    if (answer == "N" || answer == "n" || answer == std::string(1, key::kEnter)) {
      con.colour(0, 0);
      con.clearScreen();
      return LogNext::Restart;
    }
  }
}

}  // namespace paylog
