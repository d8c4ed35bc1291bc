#pragma once
// The one working record of kt777o, alive while the program runs.
#include <string>

struct PaymentLogState {
  std::string dataFileName;
  std::string lastFileWorked;
  std::string heldDate;  // last payment date as read; today's date once shown
  float paymentNumber = 0;
  double currentBalance = 0;
  double lastPaymentAmount = 0;
  double actualPayment = 0;
  bool contractPaid = false;
  bool lastFileChoice = false;
};

// Where a screen of kt777o hands control next.
enum class LogNext {
  Restart,             // payment-log restart, from its step 2
  RestartAfterDelete,  // payment-log restart from its step 3
  FileScreen,
  LeaveForMain,
  NewOrExisting,
  End,
};
