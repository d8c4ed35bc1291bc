#pragma once
// The payment-log report on the screen or the printer, and the pre-posting questions.
#include "console/console.h"
#include "paylog/paylog_state.h"

// From "Print payment log? (Y/N)" answered Y, or the print question of an existing loan.
LogNext runLogReport(console::Console& con, PaymentLogState& st);
// Delete, rate change and print questions between the date question and the posting screen.
LogNext runPrePostingQuestions(console::Console& con, PaymentLogState& st);
