#pragma once
// The questions between the date question and the posting screen: delete the loan's files,
// change its interest rate, print its log.
#include "console/console.h"
#include "paylog/paylog_state.h"

namespace paylog {

LogNext runPrePostingQuestions(console::Console& con, PaymentLogState& st);

}  // namespace paylog
