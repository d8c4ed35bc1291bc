#pragma once
// Posting one payment: the posting screen with its confirmation and the recording in the loan
// files, and the question after a recorded payment.
#include "console/console.h"
#include "paylog/paylog_state.h"

namespace paylog {

LogNext runPostingScreen(console::Console& con, PaymentLogState& st);
LogNext askPrintAfterPosting(console::Console& con, PaymentLogState& st);

}  // namespace paylog
