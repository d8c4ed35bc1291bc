#pragma once
// What existing takes from the user for one loan already under way.
#include <string>

namespace existing {

struct ExistingLoan {
  std::string borrower;
  std::string lender;
  double loanAmount = 0;
  float interestRate = 0;  // percent a year
  float contractMonths = 0;
  float paymentsPaid = 0;
  std::string lastPaymentDate;  // "mm dd yy" once rewritten
  float balance = 0;
  std::string dataFileName;
};

}  // namespace existing
