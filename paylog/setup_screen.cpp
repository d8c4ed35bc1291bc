/*
 * Asks for a new loan's borrower, lender, amount, rate and term, then for acceptance, change or
 * <Esc>. A filled entry goes into the terms in hand and also into previousTerms, so a change round
 * can be gone through with empty entries where nothing is to change. The order of the questions
 * matters: the rate is tested together with the amount, and the term with both. Accepting leaves
 * the terms in memory and hands on to the date question; the posting writes them.
 */
#include "paylog/setup_screen.h"

#include "console/keys.h"
#include "console/screen_writes.h"
#include "paylog/file_screen.h"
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

// A double quote would end the text early when the terms file is read back.
std::string withoutQuotes(std::string text) {
  for (char& c : text)
    if (c == '"') c = '\'';
  return text;
}

// Borrower and lender: an empty line falls back to the text typed the time before.
void textEntry(Console& con, int row, std::string_view prompt, std::string& value,
               std::string& previous) {
  con.colour(11, 1);
  blanksAt(con, row, 25, 31);
  con.position(row, 25);
  const std::string typed = withoutQuotes(con.lineEntry(prompt));
  // Unlike the number entries, an empty text is not asked again: with no earlier text the value
  // stays empty.
  if (typed.empty()) {
    value = previous;
  } else {
    value = typed;
    previous = typed;
  }
}

// A number entry: 0 (also an empty line) falls back to the value typed the time before.
template <class T>
void fallBack(T typed, T& value, T& previous) {
  // While previous is 0 too, value ends as 0, which the callers take as the sign to ask again.
  // Once 12000 has been typed, a later 0 gives 12000 back.
  if (typed == 0) {
    value = previous;
  } else {
    value = typed;
    previous = typed;
  }
}

void enterBorrower(Console& con, PaymentLogState& st) {
  con.colour(7, 0);
  at(con, 23, 23, "Input: Person responsible for payments");
  textEntry(con, 11, "Borrower? ", st.terms.borrower, st.previousTerms.borrower);
  con.colour(11, 1);
  // Drawn again from the state, since after an empty entry the name in force is the earlier one
  // and not what was typed on the row.
  blanksAt(con, 11, 35, 25);
  at(con, 11, 35, st.terms.borrower);
}

void enterLender(Console& con, PaymentLogState& st) {
  con.colour(7, 0);
  blanksAt(con, 23, 22, 34);
  at(con, 23, 22, "Input: Bank or individual receiving payments");
  textEntry(con, 12, "Lender?   ", st.terms.lender, st.previousTerms.lender);
  clearHintRow(con);
  con.colour(11, 1);
  blanksAt(con, 12, 35, 24);
  at(con, 12, 35, st.terms.lender);
}

void enterLoanAmount(Console& con, PaymentLogState& st) {
  for (;;) {
    con.colour(7, 0);
    blanksAt(con, 23, 26, 30);
    at(con, 23, 26, "Input: The total amount financed");
    con.colour(11, 1);
    blanksAt(con, 13, 25, 31);
    con.position(13, 25);
    // 0 falls back to the amount before; any other must be one the files and figures can hold.
    const double typed = con.enterDouble("Loan Amount?    ", figures::storableAmount);
    clearHintRow(con);
    fallBack(typed, st.terms.loanAmount, st.previousTerms.loanAmount);
    con.colour(11, 1);
    blanksAt(con, 13, 40, 19);
    if (st.terms.loanAmount != 0) break;
  }
  formattedAt(con, 13, 40, "#,###,###,###.##", {st.terms.loanAmount});
}

void enterInterestRate(Console& con, PaymentLogState& st) {
  for (;;) {
    con.colour(7, 0);
    blanksAt(con, 23, 24, 32);
    at(con, 23, 24, "Input: Interest rate as an interger");
    con.colour(11, 1);
    blanksAt(con, 14, 25, 31);
    con.position(14, 25);
    const double typed = con.enterDouble("Interest?  ", [&](double rate) {
      records::LoanTerms t = st.terms;
      t.interestRate = figures::chargedRate(rate);
      // In a change round the terms still hold the earlier term. It is set to 0 in this copy so
      // that the rate is not judged by it; enterTerm tests the full set.
      t.contractMonths = 0;
      return rate == 0 || figures::storableLoan(t, t.loanAmount);
    });
    clearHintRow(con);
    // Both places get the rate as typed, and the conversion after the loop touches the terms in
    // hand alone. A later fallback thus starts from the unconverted figure and is converted once,
    // not twice.
    fallBack(typed, st.terms.interestRate, st.previousTerms.interestRate);
    con.colour(11, 1);
    blanksAt(con, 14, 36, 19);
    if (st.terms.interestRate != 0) break;
  }
  // The fallback keeps the negative rate as typed.
  st.terms.interestRate = figures::chargedRate(st.terms.interestRate);
  formattedAt(con, 14, 45, "    ##.###%", {st.terms.interestRate});
}

void enterTerm(Console& con, PaymentLogState& st) {
  con.colour(7, 0);
  blanksAt(con, 23, 23, 33);
  at(con, 23, 26, "Input: Term of contract in months");
  do {
    con.colour(11, 1);
    blanksAt(con, 15, 25, 31);
    con.position(15, 25);
    const float typed = con.enterFloat("Term (mos)?  ", [&](float months) {
      records::LoanTerms t = st.terms;
      // The copy already has the accepted amount and the converted rate, so the term is tested
      // with the figures the loan will keep.
      t.contractMonths = months;
      return months == 0 || figures::storableLoan(t, t.loanAmount);
    });
    fallBack(typed, st.terms.contractMonths, st.previousTerms.contractMonths);
    clearHintRow(con);
    con.colour(11, 1);
    blanksAt(con, 15, 38, 17);
  } while (st.terms.contractMonths == 0);
  formattedAt(con, 15, 45, "        ###", {st.terms.contractMonths});
}

LogNext acceptNewLoan(Console& con, PaymentLogState& st) {
  // Done on acceptance, so change rounds do not advance the number. Both balances start at the
  // loan amount, say 10000 in each, because the posting screen works out the minimum from both and
  // splits the first payment from previousBalance.
  st.paymentNumber += 1;
  st.heldDate = todayShort(con);
  st.currentBalance = st.terms.loanAmount;
  st.previousBalance = st.terms.loanAmount;
  con.colour(11, 0);
  blanksAt(con, 19, 27, 40);
  con.colour(11, 1);
  blankRows(con, 10, 16, 25, 34);
  return LogNext::DateQuestion;
}

}  // namespace

LogNext runPaymentSetUp(Console& con, PaymentLogState& st) {
  for (;;) {
    con.colour(11, 1);
    at(con, 9, 24, "    Payment Computation Setup    ");
    clearHintRow(con);
    enterBorrower(con, st);
    enterLender(con, st);
    enterLoanAmount(con, st);
    enterInterestRate(con, st);
    enterTerm(con, st);
    con.colour(7, 0);
    at(con, 23, 19, "  Press 'C' to make changes or 'A' to accept ");
    con.colour(11, 0);
    at(con, 19, 27, "<C>hange, <A>ccept or <Esc>ape");
    for (;;) {
      const std::string answer = con.keyPoll();
      if (answer == std::string(1, key::kEsc)) {
        // Cleared before the write, so the abandoned loan is not kept as the last file worked. If
        // the write fails, the user is told and the restart follows all the same.
        st.dataFileName.clear();
        stepOrTell(con, suite::kLastFileWorked, meaning::kLastFileNotKept,
                   [&] { records::writeLastFileWorked(con.files(), st.dataFileName); });
        return LogNext::Restart;
      }
      if (answer == "A" || answer == "a" || answer == std::string(1, key::kEnter))
        return acceptNewLoan(con, st);
      // Leaves the key loop alone; the outer loop then asks the five questions again.
      if (answer == "C" || answer == "c") break;
    }
    con.colour(11, 0);
    blanksAt(con, 19, 25, 33);
  }
}

}  // namespace paylog
