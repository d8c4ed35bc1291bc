#pragma once
// The date question before a posting and its masked date entry.
#include "console/console.h"
#include "paylog/paylog_state.h"

namespace paylog {

LogNext askPaymentDate(console::Console& con, PaymentLogState& st);

}  // namespace paylog
