// The existing-mortgage set-up: the loan file set of a loan already under way, so that the
// payment log can carry on from its most recent payment.
#include "existing/existing.h"

#include <optional>

#include "platform/file_lock.h"
#include "platform/ending_signals.h"
#include "console/files.h"
#include "console/screen_writes.h"
#include "existing/existing_loan.h"
#include "records/loan_files.h"
#include "records/loan_posting.h"
#include "records/log_dates.h"
#include "records/sound_loan.h"
#include "figures/payment_figures.h"
#include "suite/failure_row.h"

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

// mm-dd-yy or mm/dd/yy, a day of the calendar: any other text is asked again.
bool isDateEntry(const std::string& d) {
  const auto separator = [](char c) { return c == '-' || c == '/'; };
  return d.size() == 8 && separator(d[2]) && separator(d[5]) &&
         records::isCalendarDate(d.substr(0, 2), d.substr(3, 2), d.substr(6, 2));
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

// A loan already on file under the name, in any letter case: existing never replaces one (its
// log would then belong to other terms). What a set-up cut off left is no loan: the set-up
// writes over it.
bool onFile(console::Files& files, const std::string& name) {
  try {
    return records::presenceOf(files, name) == records::Presence::OnFile;
  } catch (const console::Failure&) {
    return true;  // what cannot be read may be a loan
  }
}

// The name becomes part of three paths: it is cut to 8 characters and must stay in the
// current directory, and no loan may be on file under it. A refused name is blanked and asked
// again, so nothing typed is lost. Nothing of the set-up lives below row 15 yet, so the
// blanking takes every row an entry can have run on to: a long name wraps, a rejected entry
// asks again on the lines below. The lock on the name is held from here until it is written,
// so no kt777o opens the loan half written.
std::string fileNameEntry(Console& con, std::optional<platform::FileLock>& lock) {
  for (;;) {
    at(con, 23, 20, "data file name (8 characters or less prefix)");
    con.position(15, 10);
    std::string name = con.enterString("File name? ").substr(0, 8);
    clearHintRow(con);
    if (console::Files::validName(name)) {
      bool inUse = false;
      try {
        lock = platform::FileLock::tryTake(con.files().dir(), name, platform::FileLock::Mode::Exclusive);
        inUse = !lock;  // a payment log run has the name, perhaps setting up a loan of it
      } catch (const console::Failure&) {
        lock.reset();  // a directory that cannot be written: the writing says so
      }
      if (inUse)
        suite::showFailure(con, name, records::kInUse, "Try again later.");
      else if (onFile(con.files(), name))
        suite::showFailure(con, name, records::kAlreadyOnFile, records::kGiveAnotherName);
      else
        return name;
      lock.reset();
    }
    blanksAt(con, 15, 10, 71);
    for (int row = 16; row <= 24; ++row) blanksAt(con, row, 1, 80);
  }
}

// Figures the files could not hold finite, or the payment log could not work, are asked again.
bool storableRate(const ExistingLoan& loan, float rate) {
  return figures::storableAmount(loan.loanAmount * static_cast<double>(rate) / 1200);
}

bool storableTerms(const ExistingLoan& loan, float months) {
  return months == 0 || figures::storableAmount(figures::amortizedPayment(
                            loan.loanAmount, static_cast<double>(loan.interestRate), months));
}

figures::LoanTerms termsOf(const ExistingLoan& loan) {
  return {loan.borrower, loan.lender, loan.loanAmount, static_cast<double>(loan.interestRate),
          loan.contractMonths};
}

ExistingLoan loanEntries(Console& con, std::optional<platform::FileLock>& lock) {
  ExistingLoan loan;
  con.position(7, 10);
  loan.borrower = con.lineEntry("Borrowers name? ");
  con.position(8, 10);
  loan.lender = con.lineEntry("Lenders name? ");
  con.position(9, 10);
  loan.loanAmount = con.enterDouble("Original principal? ", figures::storableAmount);
  con.position(10, 10);
  loan.interestRate =
      con.enterFloat("Interest rate (integer)? ", [&](float r) { return storableRate(loan, r); });
  con.position(11, 10);
  loan.contractMonths =
      con.enterFloat("Term in months? ", [&](float m) { return storableTerms(loan, m); });
  con.position(12, 10);
  loan.paymentsPaid = con.enterFloat("Number of payments paid? ");
  at(con, 23, 30, "mm-dd-yy or mm/dd/yy");
  at(con, 13, 29, "__-__-__");
  con.position(13, 10);
  loan.lastPaymentDate = spacedDate(con.enterString("Last payment date? ", isDateEntry));
  clearHintRow(con);
  con.position(14, 10);
  loan.balance = con.enterFloat("Balance remaining? ", [&](float b) {
    return figures::storableLoan(termsOf(loan), static_cast<double>(b));
  });
  loan.dataFileName = fileNameEntry(con, lock);
  return loan;
}

// The three files, or none: the name was on file with none of them, so a failure takes back
// what this run wrote, and the failure ends the program with its message and status 1.
void writeLoanFiles(Console& con, const ExistingLoan& loan) {
  console::Files& files = con.files();
  const std::string& name = loan.dataFileName;
  std::optional<console::Failure> failed;
  std::string failedFile = name;
  // The name's lock may have lost its file meanwhile: a run that took the name over has it,
  // and none of its files is touched.
  if (!platform::FileLock::reaffirmLoan(files.dir(), name)) failed = console::Failure(records::kInUse);
  if (!failed) {
    // The three files go in together, or none: a signal that ends the program meanwhile
    // waits for them (not for the message after a failure, which waits for a key).
    const platform::EndingSignalsHeld held;
    try {
      records::writeTerms(files, name, termsOf(loan), records::FigureWidth::Single);
      records::writeExistingBalance(files, name, loan.paymentsPaid + 1.0f, loan.balance,
                                   loan.lastPaymentDate);
      records::touchPaymentLog(files, name);
    } catch (const console::Failure& f) {
      for (const std::string& file :
           {records::termsFile(name), records::balanceFile(name), records::logFile(name)}) {
        try {
          files.remove(file);
        } catch (const console::Failure&) {
          // Not there, or cannot go: the message says the loan was not set up.
        }
      }
      if (const auto* file = dynamic_cast<const records::FileFailure*>(&f)) failedFile = file->file();
      failed = f;
    }
  }
  if (!failed) return;
  con.colour(11, 1);
  con.position(20, 1);
  con.fatalStop(*failed, "writing " + failedFile + ": " + name + " was not set up");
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
  for (;;) {
    if (!introScreen(con)) break;
    std::optional<platform::FileLock> lock;
    const ExistingLoan loan = loanEntries(con, lock);
    writeLoanFiles(con, loan);
    lock.reset();
    if (!anotherOrQuit(con)) break;
  }
  con.clearScreen();
  con.endProgram();
}

}  // namespace existing
