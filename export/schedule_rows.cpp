#include "export/schedule_rows.h"

#include <cmath>
#include <tuple>
#include <utility>

#include "export/export_error.h"
#include "figures/amort_compute.h"

namespace ktexport {
namespace {

Cents printed(const console::PictureItem& item) {
  const std::optional<Cents> c = shownCents(item);
  if (!c) throw dataError("the schedule's figures grow beyond any amount of money");
  return *c;
}

// The month of the first payment: as asked, else the month after today's.
std::pair<int, int> firstMonthOf(const ScheduleRequest& r, int todayYear, int todayMonth) {
  if (r.firstMonth != 0) return {r.firstYear, r.firstMonth};
  return todayMonth == 12 ? std::pair{todayYear + 1, 1} : std::pair{todayYear, todayMonth + 1};
}

}  // namespace

ScheduleFigures scheduleOf(const ScheduleRequest& r, int todayYear, int todayMonth) {
  const auto [firstYear, firstMonth] = firstMonthOf(r, todayYear, todayMonth);

  // The calculated payment taken, the interest column by the calendar year, as printed.
  figures::schedule::Terms terms;
  terms.loanAmount = r.principal;
  terms.yearlyRate = r.rate;
  terms.months = r.months;
  terms.firstMonth = static_cast<float>(firstMonth);
  terms.firstYear = static_cast<float>(firstYear % 100);
  terms.levelPayment = true;
  terms.termLess = r.term > 0;
  terms.mortgageTerm = r.term;
  terms.chargeFeb29 = r.feb29;
  terms.interestByYear = true;

  figures::schedule::Run run(terms);
  ScheduleFigures out;
  // The schedule counts years in two digits; the century goes on past 99.
  int century = firstYear - firstYear % 100;
  float lastYear = static_cast<float>(firstYear % 100);
  run.run([&](const figures::schedule::Row& m) {
    if (m.year < lastYear) century += 100;
    lastYear = m.year;
    ScheduleRow row;
    row.number = plainNumber(m.paymentNo);
    row.month = isoDate(century + static_cast<int>(m.year), static_cast<int>(m.month));
    row.interest = printed(m.interest);
    row.interestToYear = printed(m.interestToDate);
    row.principal = printed(m.principal);
    row.principalToDate = printed(m.principalToDate);
    row.balance = printed(m.balance);
    out.rows.push_back(std::move(row));
    return true;
  });
  const figures::schedule::Row& last = run.row();
  out.totals.finalPayment =
      printed(figures::schedule::lastMonthPayment(last.interest, last.principal));
  out.totals.totalInterestPaid = printed(last.totalInterestPaid);
  out.totals.unpaidBalance = printed(last.balance);
  return out;
}

figures::LenderSchedule lenderScheduleOf(const ScheduleRequest& r, int todayYear,
                                         int todayMonth) {
  figures::LenderTerms t;
  t.principalCents = std::llround(r.principal * 100);
  // The typed rate to a millionth of a percent: a note's rate has no more decimals.
  t.rateMillionths = std::llround(r.rateTyped * 1e6);
  t.months = static_cast<int>(r.months);
  t.paymentCents = printed(figures::schedule::calculatedPayment(r.principal, r.rate, r.months));
  t.term = static_cast<int>(r.term);
  t.leapFebruaries = r.feb29;
  std::tie(t.firstYear, t.firstMonth) = firstMonthOf(r, todayYear, todayMonth);
  return figures::lenderSchedule(t);
}

}  // namespace ktexport
