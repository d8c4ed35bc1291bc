#pragma once
// The schedule on the printer: one continuous stream from the reset sequence to the form feed.
#include "console/console.h"
#include "main/amortization_state.h"

namespace amortization {

void printScheduleHeaders(console::Console& con, const AmortSchedule& s);
void printDetailRow(console::Console& con, const AmortSchedule& s);
// The rule after a December row.
void printYearEnd(console::Console& con);
void printTotals(console::Console& con, const AmortSchedule& s);

}  // namespace amortization
