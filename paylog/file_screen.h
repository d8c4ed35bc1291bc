#pragma once
#include "console/console.h"
#include "paylog/paylog_state.h"

// Payment-log restart steps 2-6 (from step 3 when `fromDelete`).
LogNext paymentLogRestart(console::Console& con, PaymentLogState& st, bool fromDelete);
LogNext showFileScreen(console::Console& con, PaymentLogState& st);
[[noreturn]] void leaveForMain(console::Console& con, PaymentLogState& st);
// The hint row cleared: 60 blanks of code 255 from 23, 10 in colour 11 on 0.
void clearHintRow(console::Console& con);
// The frame of the payment-log splash.
void drawPaymentLogFrame(console::Console& con);
