#pragma once
// The set-up of a new loan ("Payment Computation Setup").
#include "console/console.h"
#include "paylog/paylog_state.h"

namespace paylog {

LogNext runPaymentSetUp(console::Console& con, PaymentLogState& st);

}  // namespace paylog
