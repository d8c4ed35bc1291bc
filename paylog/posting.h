#pragma once
#include "console/cents.h"
// Posting one payment: the date question, the posting screen with its confirmation and the
// recording in the loan files, and the question after a recorded payment.
#include "console/console.h"
#include "paylog/paylog_state.h"

LogNext askPaymentDate(console::Console& con, PaymentLogState& st);
LogNext runPostingScreen(console::Console& con, PaymentLogState& st);
LogNext askPrintAfterPosting(console::Console& con, PaymentLogState& st);

using console::centRound;
