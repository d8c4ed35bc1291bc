#pragma once
// The one working record of kt777o, alive while the program runs.
#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "records/loan_files.h"

namespace paylog {

enum class ReportTarget { Screen, Printer };

struct PaymentLogState {
  std::string dataFileName;
  std::string lastFileWorked;

  // Terms of the loan in hand, and what the set-up's empty entries fall back to.
  records::LoanTerms terms;
  records::LoanTerms previousTerms;

  float paymentNumber = 0;  // number of the next payment
  double currentBalance = 0;
  double previousBalance = 0;
  double lastPaymentAmount = 0;
  std::string heldDate;  // last payment date as read; today's date once shown

  std::string thisPaymentDate;
  double minimumPayment = 0;
  double actualPayment = 0;
  double interestApplied = 0;
  double principalApplied = 0;

  bool isNewLoan = false;
  bool contractPaid = false;
  bool lastFileChoice = false;
  ReportTarget reportTarget = ReportTarget::Screen;

  // One user per loan: held from the accepted name until the program leaves that loan.
  std::optional<platform::FileLock> loanLock;
  bool launchChecked = false;  // the start guard is passed once, at the start
};

// Where a screen of kt777o hands control next; the dispatcher in kt777o.cpp follows it.
enum class LogNext {
  Restart,             // the file screen again, the last file worked read back first
  RestartAfterDelete,  // the file screen again, with the name the deletion cleared
  FileScreen,
  LeaveForMain,
  NewOrExisting,
  SetUp,           // payment computation set-up of a new loan
  DateQuestion,    // the date question before posting
  PrePosting,      // delete / rate change / print questions
  PostingScreen,
  AfterPosting,    // "Print payment log? (Y/N)"
  LogReport,
  End,
};

}  // namespace paylog
