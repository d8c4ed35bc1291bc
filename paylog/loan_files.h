#pragma once
// The loan file set: terms (.DAT), balance (.BAL) and payment log (.LOG) of one data file
// name, and the last-file-worked file. Shared by kt777o and existing.
#include <memory>
#include <string>
#include <string_view>

#include "console/datafile.h"
#include "console/files.h"

namespace paylog {

struct LoanTerms {
  std::string borrower;
  std::string lender;
  double loanAmount = 0;
  double interestRate = 0;  // percent a year
  float contractMonths = 0;
};

struct LoanBalance {
  float nextPaymentNumber = 0;
  double currentBalance = 0;
  std::string lastPaymentDate;  // 8 characters
  double lastPaymentAmount = 0;
};

struct PaymentRecord {
  float paymentNumber = 0;
  float dateNumber = 0;  // mmddyy
  double recordRate = 0;
  double paymentAmount = 0;
  double interestApplied = 0;
  double principalApplied = 0;
  double newBalance = 0;
  std::string dateText;
};

// How existing writes its 32-bit figures: the rate and the balance as 32-bit number text.
enum class FigureWidth { Double, Single };

// Every operation throws console::Failure on a failure; a name that is empty or not a plain
// name of the directory is "Bad file name" before any file is touched. Reads store into the
// caller's record item by item, so a failed read keeps what it read before and leaves the rest
// unchanged. Texts that the item reader could not give back whole (a comma, blanks at either
// end) are written between double quotes, and a double quote inside becomes an apostrophe.
void writeTerms(console::Files& files, std::string_view name, const LoanTerms& terms,
                FigureWidth rateWidth = FigureWidth::Double);
void readTerms(console::Files& files, std::string_view name, LoanTerms& terms);
// existing writes lines 1-3 only (no lastPaymentAmount), with a 32-bit balance.
void writeBalance(console::Files& files, std::string_view name, const LoanBalance& balance);
void writeExistingBalance(console::Files& files, std::string_view name, float nextPaymentNumber,
                          float currentBalance, std::string_view lastPaymentDate);
void readBalance(console::Files& files, std::string_view name, LoanBalance& balance);
void appendPaymentRecord(console::Files& files, std::string_view name,
                         const PaymentRecord& record);
// Creates the log empty when missing, keeps its lines otherwise.
void touchPaymentLog(console::Files& files, std::string_view name);
// Deletes .BAL, .LOG, then .dat. Every one is tried; a missing one throws its failure after
// the other two were tried.
void deleteLoanFiles(console::Files& files, std::string_view name);
std::string readLastFileWorked(console::Files& files);
void writeLastFileWorked(console::Files& files, std::string_view name);

// The payment log read a line at a time (the log report drives it).
class PaymentRecordReader {
 public:
  PaymentRecordReader(console::Files& files, std::string_view name);
  bool atEnd() const;
  void next(PaymentRecord& record);

 private:
  console::DataReader reader_;
};

// mmddyy as a number from an 8-character date text (characters 1-2, 4-5 and 7-8).
float dateNumberOf(std::string_view date);

}  // namespace paylog
