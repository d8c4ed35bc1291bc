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

// Names on disk are code page 437 bytes, as the suite wrote them; a loan and its files are
// named here in UTF-8, for what ktexport writes and says.
struct LoanOnFile {
  std::string name;  // the data file name as its log is spelled on disk
  std::string termsFile, balanceFile, logFile;
  figures::LoanTerms terms;
  figures::LoanBalance balance;
  std::vector<LoggedPayment> payments;
};

// The loans on file, as the payment log's file screen finds them (a log file each), by their
// names on disk.
std::vector<std::string> loanNames(const console::Files& files);

// Waits briefly while a writer holds the loan ("loan NAME is in use" after a few tries).
// "no loan NAME" when none of its files exists. The name is taken as typed: in UTF-8 for a
// name on disk in code page 437, or as the bytes on disk.
LoanOnFile readLoan(const console::Files& files, std::string_view name);
// The same for a name as loanNames gives it.
LoanOnFile readLoanOnDisk(const console::Files& files, std::string_view diskName);

}  // namespace ktexport
