#pragma once
// The three commands, each giving the bytes it writes.
#include <string>
#include <vector>

#include "console/files.h"
#include "export/options.h"
#include "export/output.h"

namespace ktexport {

struct Listing {
  std::string text;
  std::vector<std::string> refused;  // one line for each loan left out, naming file and line
};

// name, borrower, lender, amount financed, rate, term, next payment, balance, last payment date;
// a row for each sound loan.
Listing loansText(const console::Files& files, Format format);
// A loan's payments as a table or a journal. The log is checked whole before anything is
// written, so a refused one writes nothing; then its rows are read again and written as they
// come.
void writeLog(const console::Files& files, const Options& options, Output& out);
// The schedule's rows, or its totals.
std::string scheduleText(const ScheduleRequest& request, Format format, int todayYear,
                         int todayMonth);

}  // namespace ktexport
