// Stand-ins until the pre-posting questions and the log report land; that work deletes this
// file. Until then the questions are passed over as with Express, and the report goes
// straight back to the payment-log restart.
#include "paylog/log_report.h"

LogNext runPrePostingQuestions(console::Console&, PaymentLogState&) {
  return LogNext::PostingScreen;
}

LogNext runLogReport(console::Console&, PaymentLogState&) { return LogNext::Restart; }
