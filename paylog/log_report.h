#pragma once
// The payment-log report on the screen or the printer.
#include "console/console.h"
#include "paylog/paylog_state.h"

namespace paylog {

// From "Print payment log? (Y/N)" answered Y, or the print question of an existing loan.
LogNext runLogReport(console::Console& con, PaymentLogState& st);

}  // namespace paylog
