#pragma once
// A loan's terms and balance read whole under a reader's lock, by the suite's own whole readers
// (records/loan_files.h), and its log opened under the same lock, to be read line by line
// after it (export/log_file.h): a file that is missing, cut short, holds an item that is no
// number or more items than its layout names the file and the line in its failure. On top of
// them a name line must be one item to the item reader too, and no file may run past its
// layout.
#include <string>
#include <string_view>
#include <vector>

#include "console/files.h"
#include "export/log_file.h"
#include "records/loan_files.h"

namespace ktexport {

// Names on disk are code page 437 bytes, as the suite wrote them; a loan and its files are
// named here in UTF-8, for what ktexport writes and says.
struct LoanOnFile {
  std::string name;  // the data file name as its log is spelled on disk
  std::string termsFile, balanceFile, logFile;
  figures::LoanTerms terms;
  figures::LoanBalance balance;
  std::string logOnDisk;  // the log's name on disk without ".LOG"
  LogFile log;
};

// A pass over the loan's log from its first line; a line that does not read is refused,
// naming the file and the line.
class LoanLogLines {
 public:
  explicit LoanLogLines(const LoanOnFile& loan) : file_(loan.logFile), lines_(loan.log, loan.logOnDisk) {}
  bool next(LoggedPayment& payment);
  std::uint64_t digest() const { return lines_.digest(); }

 private:
  std::string file_;
  LogLines lines_;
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
