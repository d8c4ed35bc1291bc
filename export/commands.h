#pragma once
// The three commands, each giving the bytes it writes.
#include <string>

#include "console/files.h"
#include "export/options.h"

namespace ktexport {

// name, borrower, lender, amount financed, rate, term, next payment, balance, last payment date.
std::string loansText(const console::Files& files, Format format);
// A loan's payments as a table or a journal.
std::string logText(const console::Files& files, const Options& options);
// The schedule's rows, or its totals.
std::string scheduleText(const ScheduleRequest& request, Format format, int todayYear,
                         int todayMonth);

}  // namespace ktexport
