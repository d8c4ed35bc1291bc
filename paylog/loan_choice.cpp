#include "paylog/loan_choice.h"

#include "console/keys.h"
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

constexpr const char* kSetUpCutOff = "Set-up cut off";
constexpr const char* kSetUpCleared = "What it left was removed.";

// A loan on file is never set up again: its payments would then stand under other terms.
// False, with the user told, when the name has one.
bool nameFree(Console& con, const PaymentLogState& st) {
  records::Presence presence = records::Presence::OnFile;
  if (!stepOrTell(con, st.dataFileName, meaning::kNothingWritten,
                  [&] { presence = records::presenceOf(con.files(), st.dataFileName); }))
    return false;
  if (presence != records::Presence::OnFile) return true;
  suite::showFailure(con, st.dataFileName, records::kAlreadyOnFile, records::kGiveAnotherName);
  return false;
}

// The terms and the balance into the working record, only when the loan's files read whole
// and agree; false, with the user told, otherwise. A balance that a cut-off posting left behind
// its log is brought up to date first, and the user told so.
bool openExistingLoan(Console& con, PaymentLogState& st) {
  bool cleared = false;
  if (!stepOrTell(con, st.dataFileName, meaning::kNotOpened,
                  [&] { cleared = records::clearHalfMadeLoan(con.files(), st.dataFileName); }))
    return false;
  if (cleared) {
    suite::showFailure(con, st.dataFileName, kSetUpCutOff, kSetUpCleared);
    return false;
  }
  records::OpenedLoan loan;
  try {
    loan = records::openLoanFiles(con.files(), st.dataFileName);
  } catch (const records::RollForwardFailure& f) {
    // The loan's files are sound: the balance file could only not be brought up yet.
    const bool full = std::string_view(f.text()) == console::failure::kDiskFull;
    tellFailure(con, f, st.dataFileName, full ? meaning::kNotCompletedNoRoom : meaning::kNotCompleted);
    return false;
  } catch (const console::Failure& f) {
    tellFailure(con, f, st.dataFileName, meaning::kNotOpened);
    return false;
  }
  if (loan.rolledForward)
    suite::showNote(con, st.dataFileName + ": the last posting was completed from its log.");
  st.terms = loan.terms;
  st.paymentNumber = loan.balance.nextPaymentNumber;
  st.currentBalance = loan.balance.currentBalance;
  st.heldDate = loan.balance.lastPaymentDate;
  st.lastPaymentAmount = loan.balance.lastPaymentAmount;
  return true;
}

}  // namespace

void showLoanHeading(Console& con, PaymentLogState& st) {
  con.colour(11, 0);
  blanksAt(con, 4, 1, 80);
  // The dots the name leaves uncovered stay as a leader.
  at(con, 1, 11, std::string(20, '.'));
  at(con, 1, 3, "Mortgagee: ");
  con.writeText(st.terms.borrower, false);
  con.writeText(" ", false);
  at(con, 2, 11, std::string(20, '.'));
  at(con, 2, 3, "Mortgagor: ");
  con.writeText(st.terms.lender, false);
  con.writeText(" ", false);
  formattedAt(con, 3, 3, "Principal: ##,###,###,###.##", {st.terms.loanAmount});
  formattedAt(con, 4, 3, "Interest:           ###.###%", {st.terms.interestRate});
  for (int row = 1; row <= 7; ++row) at(con, row, 1, console::chr(186));
  formattedAt(con, 5, 3, "Term (months):       ###,###", {st.terms.contractMonths});
  formattedAt(con, 6, 3, "Balance:  ###,###,###,###.##", {st.currentBalance});
  if (figures::isPaidBalance(st.currentBalance)) st.contractPaid = true;
  const DateParts held = datePartsOf(st.heldDate);
  at(con, 7, 3, "Last payment date:  " + st.heldDate.substr(0, 6) + held.year);
  st.heldDate = con.dateText();
}

LogNext askNewOrExisting(Console& con, PaymentLogState& st) {
  clearHintRow(con);
  con.colour(7, 0);
  at(con, 23, 23, "Choose: <N>ew, <E>xisting or <Esc>");
  con.colour(11, 1);
  at(con, 12, 25, "Select; <N>ew, or <E>xisting");
  at(con, 16, 29, " Press <Esc> to Reject ");
  for (;;) {
    std::string answer = con.keyPoll();
    if (st.lastFileChoice) answer = "E";  // the last file is always an existing loan
    if (answer == "N" || answer == "n") {
      if (!nameFree(con, st)) return LogNext::Restart;
      st.isNewLoan = true;
      st.terms = records::LoanTerms{};
      st.previousTerms = records::LoanTerms{};
      st.paymentNumber = 0;
      st.currentBalance = 0;
      con.colour(11, 1);
      blankRows(con, 10, 16, 25, 34);
      return LogNext::SetUp;
    }
    if (answer == std::string(1, key::kEsc)) return LogNext::Restart;
    if (answer == "E" || answer == "e") {
      con.colour(0, 0);
      blankRows(con, 1, 7, 1, 80);
      st.isNewLoan = false;
      if (!openExistingLoan(con, st)) return LogNext::Restart;
      showLoanHeading(con, st);
      return LogNext::DateQuestion;
    }
  }
}

}  // namespace paylog
