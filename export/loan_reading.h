#pragma once
// A loan's three files read whole under a reader's lock, by the suite's own whole readers
// (records/loan_files.h): a file that is missing, cut short, holds an item that is no number or
// more items than its layout names the file and the line in its failure. On top of them a
// name line must be one item to the item reader too, and no file may run past its layout.
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "records/loan_files.h"

namespace ktexport {

struct LoggedPayment {
  figures::PaymentRecord record;
  int line = 0;  // in the log file
};

struct LoanOnFile {
  std::string name;  // the data file name as its files are spelled on disk
  std::string termsFile, balanceFile, logFile;  // names on disk
  figures::LoanTerms terms;
  figures::LoanBalance balance;
  std::vector<LoggedPayment> payments;
};

// The loans on file, as the payment log's file screen finds them (a log file each), by name.
std::vector<std::string> loanNames(const console::Files& files);

// Waits briefly while a writer holds the loan ("loan NAME is in use" after a few tries).
// "no loan NAME" when none of its files exists.
LoanOnFile readLoan(const console::Files& files, std::string_view name);

}  // namespace ktexport
