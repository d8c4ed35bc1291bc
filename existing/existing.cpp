// The existing-mortgage set-up: the loan file set of a loan already under way, so that the
// payment log can carry on from its most recent payment.
#include "existing/existing.h"

#include "console/files.h"
#include "console/screen_writes.h"
#include "existing/existing_loan.h"
#include "paylog/loan_files.h"

namespace existing {
namespace {

using console::Console;
using console::at;
using console::blanksAt;

std::string right(const std::string& s, std::size_t n) {
  return s.size() > n ? s.substr(s.size() - n) : s;
}

// "mm dd yy" from mm-dd-yy or mm/dd/yy: first two, the first two of the last five, last two.
std::string spacedDate(const std::string& d) {
  return d.substr(0, 2) + " " + right(d, 5).substr(0, 2) + " " + right(d, 2);
}

// False at Esc.
bool introScreen(Console& con) {
  con.hideKeyLine();
  con.colour(11, 1);
  con.clearScreen();
  at(con, 3, 20, "Existing Mortgage Setup Utility...");
  at(con, 12, 10, "This utility sets up 'Payment Log' with data necessary to");
  at(con, 13, 10, "pick up where your amortization schedule was on your most");
  at(con, 14, 10, "recent payment. If this is what you want to accomplish...");
  at(con, 15, 10, "press any key to continue...  or <ESC>ape to quit!");
  if (con.waitKey() == "\x1b") return false;
  for (int row = 10; row <= 15; ++row) blanksAt(con, row, 10, 60);
  return true;
}

void clearHintRow(Console& con) { blanksAt(con, 23, 1, 79); }

// The name becomes part of three paths: it is cut to 8 characters and must stay in the
// current directory. A refused name is blanked and asked again, so nothing typed is lost.
// Nothing of the set-up lives below row 15 yet, so the blanking takes every row an entry
// can have run on to: a long name wraps, a rejected entry asks again on the lines below.
std::string fileNameEntry(Console& con) {
  for (;;) {
    at(con, 23, 20, "data file name (8 characters or less prefix)");
    con.position(15, 10);
    std::string name = con.enterString("File name? ").substr(0, 8);
    clearHintRow(con);
    if (console::Files::validName(name)) return name;
    blanksAt(con, 15, 10, 71);
    for (int row = 16; row <= 24; ++row) blanksAt(con, row, 1, 80);
  }
}

ExistingLoan loanEntries(Console& con) {
  ExistingLoan loan;
  con.position(7, 10);
  loan.borrower = con.lineEntry("Borrowers name? ");
  con.position(8, 10);
  loan.lender = con.lineEntry("Lenders name? ");
  con.position(9, 10);
  loan.loanAmount = con.enterDouble("Original principal? ");
  con.position(10, 10);
  loan.interestRate = con.enterFloat("Interest rate (integer)? ");
  con.position(11, 10);
  loan.contractMonths = con.enterFloat("Term in months? ");
  con.position(12, 10);
  loan.paymentsPaid = con.enterFloat("Number of payments paid? ");
  at(con, 23, 30, "mm-dd-yy or mm/dd/yy");
  at(con, 13, 29, "__-__-__");
  con.position(13, 10);
  loan.lastPaymentDate = spacedDate(con.enterString("Last payment date? "));
  clearHintRow(con);
  con.position(14, 10);
  loan.balance = con.enterFloat("Balance remaining? ");
  loan.dataFileName = fileNameEntry(con);
  return loan;
}

void writeLoanFiles(console::Files& files, const ExistingLoan& loan) {
  const paylog::LoanTerms terms{loan.borrower, loan.lender, loan.loanAmount,
                                static_cast<double>(loan.interestRate), loan.contractMonths};
  paylog::writeTerms(files, loan.dataFileName, terms, paylog::FigureWidth::Single);
  paylog::writeExistingBalance(files, loan.dataFileName, loan.paymentsPaid + 1.0f, loan.balance,
                               loan.lastPaymentDate);
  paylog::touchPaymentLog(files, loan.dataFileName);
}

// True for another loan.
bool anotherOrQuit(Console& con) {
  at(con, 18, 30, "<A>nother, or <Q>uit");
  for (;;) {
    const std::string key = con.keyPoll();
    if (key == "A" || key == "a") return true;
    if (key == "Q" || key == "q") return false;
  }
}

}  // namespace

void runExisting(Console& con) {
  // Any failure ends the program with the screen cleared and no message.
  try {
    for (;;) {
      if (!introScreen(con)) break;
      const ExistingLoan loan = loanEntries(con);
      writeLoanFiles(con.files(), loan);
      if (!anotherOrQuit(con)) break;
    }
  } catch (const console::Failure&) {
  }
  con.clearScreen();
  con.endProgram();
}

}  // namespace existing
