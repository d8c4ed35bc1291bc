#pragma once
// The amortization schedule as ktmain prints it, run by the schedule's own code: the rows of
// the printout (the interest column is the interest of the calendar year so far) and its
// totals, each figure in the cents the printout shows.
#include <string>
#include <vector>

#include "export/figures.h"
#include "figures/lender_schedule.h"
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

// The lender's schedule of the same loan: the payment the printed schedule calculates, each
// month worked in whole cents on the rate as typed (figures/lender_schedule.h).
figures::LenderSchedule lenderScheduleOf(const ScheduleRequest& request, int todayYear,
                                         int todayMonth);

}  // namespace ktexport
