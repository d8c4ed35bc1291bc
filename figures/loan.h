#pragma once
// A loan's figures as its files hold them: the terms, the balance and one posted payment.
#include <string>

namespace figures {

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

}  // namespace figures
