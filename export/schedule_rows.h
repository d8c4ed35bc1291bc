#pragma once
// The amortization schedule as ktmain prints it, run by the schedule's own code: the rows of
// the printout (the interest column is the interest of the calendar year so far) and its
// totals, each figure in the cents the printout shows.
#include <string>
#include <vector>

#include "export/figures.h"
#include "export/options.h"

namespace ktexport {

struct ScheduleRow {
  std::string number;
  std::string month;  // ISO 8601 year and month, YYYY-MM
  Cents interest = 0, interestToYear = 0, principal = 0, principalToDate = 0, balance = 0;
};

struct ScheduleTotals {
  Cents finalPayment = 0, totalInterestPaid = 0, unpaidBalance = 0;
};

struct ScheduleFigures {
  std::vector<ScheduleRow> rows;
  ScheduleTotals totals;
};

// Without a first month in the request, the first payment falls in the month after today's.
ScheduleFigures scheduleOf(const ScheduleRequest& request, int todayYear, int todayMonth);

}  // namespace ktexport
