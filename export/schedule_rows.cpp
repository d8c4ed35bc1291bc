#include "export/schedule_rows.h"

#include "export/export_error.h"
#include "figures/amort_compute.h"

namespace ktexport {
namespace {

using amortization::AmortSchedule;
using amortization::Answer;

Cents printed(const console::PictureItem& item) {
  const std::optional<Cents> c = shownCents(item);
  if (!c) throw dataError("the schedule's figures grow beyond any amount of money");
  return *c;
}

}  // namespace

ScheduleFigures scheduleOf(const ScheduleRequest& r, int todayYear, int todayMonth) {
  int firstYear = r.firstYear, firstMonth = r.firstMonth;
  if (firstMonth == 0) {
    firstMonth = todayMonth == 12 ? 1 : todayMonth + 1;
    firstYear = todayMonth == 12 ? todayYear + 1 : todayYear;
  }

  // The answers of the schedule questions: the calculated payment taken, printed.
  AmortSchedule s;
  s.loanAmount = r.principal;
  s.yearlyRate = r.rate;
  s.amortMonths = r.months;
  s.rowMonth = static_cast<float>(firstMonth);
  s.rowYear = static_cast<float>(firstYear % 100);
  s.fullYear = static_cast<float>(firstYear);
  s.paymentAccepted = Answer::Yes;
  s.termLess = r.term > 0 ? Answer::Yes : Answer::No;
  s.mortgageTerm = r.term;
  s.chargeFeb29 = r.feb29 ? Answer::Yes : Answer::No;
  s.toPrinter = Answer::Yes;

  amortization::prepareRun(s);
  amortization::limitRun(s);
  ScheduleFigures out;
  // The schedule counts years in two digits; the century goes on past 99.
  int century = firstYear - firstYear % 100;
  float lastYear = static_cast<float>(firstYear % 100);
  amortization::runMonths(s, true, [&](const AmortSchedule& m, bool) {
    if (m.rowYear < lastYear) century += 100;
    lastYear = m.rowYear;
    ScheduleRow row;
    row.number = plainNumber(m.paymentNo);
    row.month = isoDate(century + static_cast<int>(m.rowYear), static_cast<int>(m.rowMonth));
    row.interest = printed(m.monthInterest);
    row.interestToYear = printed(m.interestToDate);
    row.principal = printed(m.monthPrincipal);
    row.principalToDate = printed(m.principalToDate);
    row.balance = printed(m.loanBalance);
    out.rows.push_back(std::move(row));
    return true;
  });
  out.totals.finalPayment = printed(amortization::lastMonthPayment(s));
  out.totals.totalInterestPaid = printed(s.totalInterestPaid);
  out.totals.unpaidBalance = printed(s.loanBalance);
  return out;
}

}  // namespace ktexport
