#pragma once
// The new-or-existing question after a name is chosen, and the opening of an existing loan.
#include "console/console.h"
#include "paylog/paylog_state.h"

namespace paylog {

LogNext askNewOrExisting(console::Console& con, PaymentLogState& st);

// The heading of rows 1-7 for an opened loan; sets `contractPaid` and then holds today's date.
void showLoanHeading(console::Console& con, PaymentLogState& st);

}  // namespace paylog
