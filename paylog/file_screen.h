#pragma once
// The file screen: the payment log's frame, the list of loans and the masked name entry.
#include "console/console.h"
#include "suite/suite.h"
#include "paylog/paylog_state.h"

namespace paylog {

// Back to the file screen. The held date goes back to today and the data file name to the
// last file worked, read again; after a deletion (`fromDelete`) both stay as the deletion left
// them. Then the paid state and the previous amount are cleared, the launch marker is checked
// and the frame drawn.
LogNext paymentLogRestart(console::Console& con, PaymentLogState& st, bool fromDelete);
LogNext showFileScreen(console::Console& con, PaymentLogState& st);
// Starts reading the file screen's listing, for a way there that waits for no key.
void readFileScreenAhead(console::Console& con);
inline constexpr const char* kFileScreenListing = suite::kLoanLogs;
[[noreturn]] void leaveForMain(console::Console& con, PaymentLogState& st);
// Whether the launch marker says ktmain started this run; a missing or empty marker does not.
// A marker that cannot be read for another reason throws that failure.
bool launchMarkerSet(const console::Files& files);
// The hint row cleared: 60 blanks of code 255 from 23, 10 in colour 11 on 0.
void clearHintRow(console::Console& con);
// The frame of the payment-log splash.
void drawPaymentLogFrame(console::Console& con);

}  // namespace paylog
